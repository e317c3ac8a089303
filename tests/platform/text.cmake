vdeck_test(platform_text_core_tests LABELS platform
  SOURCES text_font_test.cpp text_layout_test.cpp
  LIBS platform)
target_include_directories(platform_text_core_tests PRIVATE "${PROJECT_SOURCE_DIR}/platform/src")

vdeck_test(platform_text_draw_tests LABELS platform
  SOURCES text_draw_test.cpp text_path_test.cpp
  LIBS platform)
target_include_directories(platform_text_draw_tests PRIVATE "${PROJECT_SOURCE_DIR}/platform/src")
