# Walls, doors and windows, gates and deck steps, and the arc routines: the
# operations on a model, without the program's windows.
vdeck_test(tools_b_tests NOMAIN LABELS tools
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tools_b_main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wall_ops_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/opening_fits_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/deck_steps_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/arcs_test.cpp
  LIBS model)
target_include_directories(tools_b_tests PRIVATE "${PROJECT_SOURCE_DIR}/platform/src")
