# The point-by-point tools (the point input, topography, flooring and ground
# cover, fill regions, pathways, edging, fences), the stair, railing, deck
# and roof tools and the viewpoint tool: the geometry directly, and every
# tool end to end through the real program in the headless harness.
vdeck_test(tools_d_tests NOMAIN LABELS tools
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/planview/plan_ui_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/point_tools_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/point_geometry_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/polyline_input_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/point_tools_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/roof_viewpoint_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/curved_stair_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/deck_scenario_test.cpp
  LIBS shell vdeck_test_main)
target_include_directories(tools_d_tests PRIVATE "${PROJECT_SOURCE_DIR}")
add_dependencies(tools_d_tests vdeck)
target_compile_definitions(tools_d_tests PRIVATE
  PLANVIEW_SHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}/shots")
