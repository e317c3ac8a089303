# Staircases, flights, handrails, balusters and posts, railings, decks and
# pathways, and the estimator counters.
vdeck_test(builders_b_tests NOMAIN CONNECT builders LABELS builders
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/flights_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/railings_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stairs_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/decks_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pathways_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hostile_values_test.cpp
  LIBS builders vdeck_shutdown_main)
