# A small garden made with the drawing tools through real X mouse and key
# events in the program under Xvfb with the X11 backend.
find_package(X11 REQUIRED)
vdeck_test(garden_x11_tests LABELS tools e2e x11
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/garden_x11_test.cpp
  LIBS platform_harness X11::X11)
target_include_directories(garden_x11_tests PRIVATE "${PROJECT_SOURCE_DIR}")
target_compile_definitions(garden_x11_tests PRIVATE
  GARDEN_SHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}/shots")
add_dependencies(garden_x11_tests vdeck)
