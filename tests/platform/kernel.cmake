vdeck_test(platform_kernel_tests LABELS platform
  SOURCES kernel_paths_test.cpp kernel_files_test.cpp kernel_profile_test.cpp
          kernel_strings_test.cpp kernel_memory_test.cpp
  LIBS platform)
target_include_directories(platform_kernel_tests PRIVATE "${PROJECT_SOURCE_DIR}/platform/src")
