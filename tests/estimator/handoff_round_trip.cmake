# The hand-off round trip: WRITER (the design program's file tests) writes
# V!EST.TMP and the list it expects into WORK, READER (the estimator's
# reader) reads the file and compares.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "VDECK_HANDOFF_OUT=${WORK}"
          "${WRITER}" --gtest_filter=HandoffRoundTrip.*
  RESULT_VARIABLE written)
if(NOT written EQUAL 0 OR NOT EXISTS "${WORK}/V!EST.TMP")
  message(FATAL_ERROR "the design program did not write its hand-off file")
endif()
execute_process(COMMAND "${READER}" "${WORK}" ERROR_VARIABLE err RESULT_VARIABLE read)
if(NOT read EQUAL 0)
  message(FATAL_ERROR "the estimator did not read the design program's file as written:\n${err}")
endif()
