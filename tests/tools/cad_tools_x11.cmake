# The dimension, text and CAD tools driven by real X mouse and key events in
# the program under Xvfb with the X11 backend.
find_package(X11 REQUIRED)
vdeck_test(cad_tools_x11_tests LABELS tools e2e x11
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cad_tools_x11_test.cpp
  LIBS platform_harness X11::X11)
target_include_directories(cad_tools_x11_tests PRIVATE "${PROJECT_SOURCE_DIR}")
target_compile_definitions(cad_tools_x11_tests PRIVATE
  CAD_TOOLS_SHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}/shots")
add_dependencies(cad_tools_x11_tests vdeck)
