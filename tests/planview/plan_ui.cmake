# The design window, the plan view's mouse entry, selection, context menus,
# scrolling, zoom, views, text in place, readouts and the virtual ruler, end
# to end through the real program in the headless harness.
vdeck_test(plan_ui_tests NOMAIN LABELS planview
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/plan_ui_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plan_ui_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plan_ui_click_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plan_ui_paint_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plan_ui_scroll_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plan_ui_readout_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plan_ui_ruler_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plan_ui_shots_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plan_ui_text_test.cpp
  LIBS shell plan_scene vdeck_test_main)
target_include_directories(plan_ui_tests PRIVATE "${PROJECT_SOURCE_DIR}")
add_dependencies(plan_ui_tests vdeck)
target_compile_definitions(plan_ui_tests PRIVATE
  PLANVIEW_SHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}/shots")
