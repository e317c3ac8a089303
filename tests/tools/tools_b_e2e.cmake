# The Wall, Door, Window and Gate tools and deck steps end to end: the real
# program in the headless harness, driven with mouse messages.
vdeck_test(tools_b_e2e_tests NOMAIN LABELS tools
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/planview/plan_ui_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tool_e2e_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wall_tool_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/opening_tools_test.cpp
  LIBS shell vdeck_test_main)
target_include_directories(tools_b_e2e_tests PRIVATE "${PROJECT_SOURCE_DIR}")
add_dependencies(tools_b_e2e_tests vdeck)
target_compile_definitions(tools_b_e2e_tests PRIVATE
  PLANVIEW_SHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}/shots")
