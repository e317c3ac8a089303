# A short fuzzing run of a reader over the seeds that the tests write.
# Arguments: TESTS (the test binary), FUZZER, WORK (a scratch folder),
# SECONDS, SUPPRESSIONS (the leak suppressions of third-party libraries),
# WHAT (the reader's name in the failure message), SEEDS (the tests that
# write the seeds, FuzzCorpus.* unless given).
if(NOT WHAT)
  set(WHAT "the design reader")
endif()
if(NOT SEEDS)
  set(SEEDS "FuzzCorpus.*")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/found")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "VDECK_FUZZ_CORPUS=${WORK}/corpus"
          "${TESTS}" --gtest_filter=${SEEDS}
  RESULT_VARIABLE seeded)
if(NOT seeded EQUAL 0)
  message(FATAL_ERROR "the seeds could not be written")
endif()
# Leaks are looked for after every input; the platform's own state, which
# lives until the process ends, is not checked at exit.
set(lsan "$ENV{LSAN_OPTIONS}")
if(NOT lsan MATCHES "suppressions=")
  set(lsan "suppressions=${SUPPRESSIONS}:print_suppressions=0:${lsan}")
endif()
set(lsan "${lsan}:leak_check_at_exit=0")
# The folders are given relative to the scratch folder, as a user gives them.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "LSAN_OPTIONS=${lsan}"
          "${FUZZER}" -max_total_time=${SECONDS} -timeout=20 -rss_limit_mb=4096
          -artifact_prefix=./ found corpus
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
  message(FATAL_ERROR "${WHAT} failed under fuzzing; the input is in ${WORK}")
endif()
# Single files, by relative paths: each is read once, and every one is found.
file(GLOB seeds RELATIVE "${WORK}" "${WORK}/corpus/*")
list(LENGTH seeds count)
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "LSAN_OPTIONS=${lsan}" "${FUZZER}" ${seeds}
  WORKING_DIRECTORY "${WORK}"
  OUTPUT_VARIABLE out ERROR_VARIABLE err
  RESULT_VARIABLE single)
string(REGEX MATCHALL "Executed [^\n]+" executed "${err}")
list(LENGTH executed ran)
if(NOT single EQUAL 0 OR NOT ran EQUAL count)
  message(FATAL_ERROR "${WHAT} did not read its ${count} seeds one by one:\n${err}")
endif()
