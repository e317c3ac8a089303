# Tests of the geometry of the model and of the line geometry module and
# rounding helper of shared/.
vdeck_test(shared_geometry_tests LABELS model
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gnrlmath_test.cpp
  LIBS shared)

vdeck_test(model_geometry_tests LABELS model
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/geometry_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/units_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/curves_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/projection_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/outlines_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/texcoords_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/transforms_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hittest_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/flatten_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rows_test.cpp
  LIBS model)
