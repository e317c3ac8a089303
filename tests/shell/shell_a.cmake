# Start-up, the frame, the commands and the menus.
vdeck_test(shell_a_tests LABELS shell
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/startup_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menus_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands_test.cpp
  LIBS shell platform_harness)
target_compile_definitions(shell_a_tests PRIVATE VDECK_SCREENSHOT_DIR="${PROJECT_BINARY_DIR}")
add_dependencies(shell_a_tests splash_picture)
