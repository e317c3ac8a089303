# A Win32 program of one source file, built against the layer with nothing
# but the documented calls, and run headless to its end.
add_executable(platform_single_source_program single_source_program.cpp)
target_link_libraries(platform_single_source_program PRIVATE platform platform_main)
target_compile_options(platform_single_source_program PRIVATE ${VDECK_WARNINGS})
add_test(NAME SingleSourceProgram.BuildsRunsHeadlessAndEnds
  COMMAND platform_single_source_program quit now)
set_tests_properties(SingleSourceProgram.BuildsRunsHeadlessAndEnds PROPERTIES
  LABELS platform
  ENVIRONMENT PLATFORM_BACKEND=headless
  TIMEOUT 60)
