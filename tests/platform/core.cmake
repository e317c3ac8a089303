vdeck_test(platform_core_tests LABELS platform
  SOURCES region_test.cpp handles_test.cpp
  LIBS platform)
target_include_directories(platform_core_tests PRIVATE "${PROJECT_SOURCE_DIR}/platform/src")
