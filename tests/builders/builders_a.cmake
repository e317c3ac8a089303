# The builder protocol and walks, the run state, wall solids, roofs, doors and
# windows, fences and edging.
vdeck_test(builders_a_tests NOMAIN CONNECT builders LABELS builders
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/run_state_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/walks_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/walls_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/edging_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fences_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/roofs_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/openings_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/arrow_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hostile_chains_test.cpp
  LIBS builders vdeck_shutdown_main)
