# A wall and a door drawn with real X mouse events (xdotool) in the program
# under Xvfb with the X11 backend.
find_package(X11 REQUIRED)
vdeck_test(tools_b_x11_tests LABELS tools x11
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wall_door_x11_test.cpp
  LIBS platform_harness X11::X11)
target_include_directories(tools_b_x11_tests PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
target_compile_definitions(tools_b_x11_tests PRIVATE
  TOOLS_SHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}/shots")
add_dependencies(tools_b_x11_tests vdeck)
