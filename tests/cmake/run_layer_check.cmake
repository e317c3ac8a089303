# Runs the layer check on one link graph and one source tree, in a build
# folder of its own, and checks its outcome: it passes when EXPECTED is empty,
# and otherwise fails with each of EXPECTED's messages ("|" between them)
# among its own.
file(MAKE_DIRECTORY "${WORK}")
configure_file("${GRAPH}" "${WORK}/link_graph.txt" COPYONLY)
execute_process(COMMAND "${CMAKE_COMMAND}" "-DBUILD_DIR=${WORK}" "-DSOURCE_DIR=${SOURCES}"
  -P "${CHECK}"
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
  string(REPLACE "|" ";" messages "${EXPECTED}")
  foreach(m IN LISTS messages)
    string(FIND "${text}" "${m}" at)
    if(at LESS 0)
      message(FATAL_ERROR "the check failed without saying \"${m}\":\n${text}")
    endif()
  endforeach()
endif()
