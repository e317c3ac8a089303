vdeck_test(platform_wgl_tests NOMAIN LABELS platform
  SOURCES wgl/wgl_context_test.cpp wgl/wgl_present_test.cpp wgl/wgl_accum_test.cpp
  LIBS platform vdeck_test_main)
