# A short fuzzing run of a reader over the seeds that the tests write.
# Arguments: TESTS (the test binary), FUZZER, WORK (a scratch folder),
# SECONDS, SUPPRESSIONS (the leak suppressions of third-party libraries),
# WHAT (the reader's name in the failure message).
if(NOT WHAT)
  set(WHAT "the design reader")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/found")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "VDECK_FUZZ_CORPUS=${WORK}/corpus"
          "${TESTS}" --gtest_filter=FuzzCorpus.*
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
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "LSAN_OPTIONS=${lsan}"
          "${FUZZER}" -max_total_time=${SECONDS} -timeout=20 -rss_limit_mb=4096
          -artifact_prefix=${WORK}/ "${WORK}/found" "${WORK}/corpus"
  RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
  message(FATAL_ERROR "${WHAT} failed under fuzzing; the input is in ${WORK}")
endif()
