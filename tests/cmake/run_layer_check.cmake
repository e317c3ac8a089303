# Runs the layer check on one link graph, in a build folder of its own, and
# checks its outcome: it passes when EXPECTED is empty, and otherwise fails
# with EXPECTED among its messages.
file(MAKE_DIRECTORY "${WORK}")
configure_file("${GRAPH}" "${WORK}/link_graph.txt" COPYONLY)
execute_process(COMMAND "${CMAKE_COMMAND}" "-DBUILD_DIR=${WORK}" -P "${CHECK}"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(text "${out}${err}")
if(EXPECTED STREQUAL "")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the check failed a graph that follows the layers:\n${text}")
  endif()
else()
  if(result EQUAL 0)
    message(FATAL_ERROR "the check passed a graph it should fail:\n${text}")
  endif()
  string(FIND "${text}" "${EXPECTED}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the check failed without saying \"${EXPECTED}\":\n${text}")
  endif()
endif()
