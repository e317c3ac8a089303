# Walls, doors and windows, gates and deck steps, and the arc routines: the
# operations on a model, without the program's windows.
vdeck_test(tools_b_tests NOMAIN CONNECT tools LABELS tools
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/wall_ops_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/opening_fits_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/deck_steps_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/arcs_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/opening_refit_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/deck_steps_read_test.cpp
  LIBS tools vdeck_shutdown_main)
target_include_directories(tools_b_tests PRIVATE "${PROJECT_SOURCE_DIR}/tests/files")
