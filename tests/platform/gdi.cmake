vdeck_test(platform_gdi_tests NOMAIN LABELS platform
  SOURCES gdi_main.cpp gdi_bitmap_test.cpp gdi_xor_test.cpp gdi_lines_test.cpp gdi_shapes_test.cpp
          gdi_mapping_test.cpp gdi_region_test.cpp gdi_path_test.cpp gdi_objects_test.cpp
          gdi_userdraw_test.cpp
  LIBS platform)
target_include_directories(platform_gdi_tests PRIVATE "${PROJECT_SOURCE_DIR}/platform/src")
