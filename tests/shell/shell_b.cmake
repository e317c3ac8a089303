# The tool windows, toolbar, status bar, style menus and the shared routines,
# driven through the running program in the headless harness.
vdeck_test(shell_b_tests NOMAIN LABELS shell
  SOURCES shell_b_program.cpp tool_windows_test.cpp toolbar_test.cpp status_bar_test.cpp
          style_menus_test.cpp polling_test.cpp
  LIBS shell vdeck_test_main)
target_include_directories(shell_b_tests PRIVATE "${PROJECT_SOURCE_DIR}")
target_compile_definitions(shell_b_tests PRIVATE
  VDECK_SHOT_DIR="${PROJECT_BINARY_DIR}/shots")
add_dependencies(shell_b_tests splash_picture)
