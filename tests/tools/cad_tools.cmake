# The dimension, text and CAD tools: gestures with real mouse messages in the
# headless harness, the objects they make, their feedback and their undo.
vdeck_test(cad_tools_tests NOMAIN LABELS tools
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/planview/plan_ui_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cad_tools_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cad_shapes_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cad_polygon_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dimension_tool_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_tool_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cad_garden_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/side_view_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tool_readouts_test.cpp
  LIBS shell vdeck_test_main)
target_include_directories(cad_tools_tests PRIVATE "${PROJECT_SOURCE_DIR}")
add_dependencies(cad_tools_tests vdeck)
target_compile_definitions(cad_tools_tests PRIVATE
  PLANVIEW_SHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}/shots")
