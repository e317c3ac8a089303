# The tool framework, point input, undo, the Pointer and marquee, resize and
# rotate. The unit tests work on a design without windows; the program tests
# run the real program in the headless harness.
vdeck_test(tools_a_unit_tests NOMAIN CONNECT tools LABELS tools
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/point_input_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wall_joins_test.cpp
  LIBS tools vdeck_shutdown_main)
target_include_directories(tools_a_unit_tests PRIVATE "${PROJECT_SOURCE_DIR}")

vdeck_test(tools_a_program_tests NOMAIN LABELS tools
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tools_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/framework_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pointer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/marquee_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/resize_rotate_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/undo_test.cpp
  LIBS shell vdeck_test_main)
target_include_directories(tools_a_program_tests PRIVATE "${PROJECT_SOURCE_DIR}")
add_dependencies(tools_a_program_tests vdeck)
