# Tests of the line geometry module and rounding helper of shared/.
vdeck_test(shared_geometry_tests LABELS model
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gnrlmath_test.cpp
  LIBS shared)
