vdeck_test(platform_window_tests NOMAIN LABELS platform
  SOURCES window_test.cpp program_test.cpp
  LIBS platform vdeck_test_main)
