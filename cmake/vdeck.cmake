# Shared build settings for every folder of the project.

# The product, its tools, the tests and the benchmarks build without a
# warning, and a new one fails the build (VDECK_WERROR=OFF lets a compiler
# that warns of more build anyway).
option(VDECK_WERROR "Treat the project's compiler warnings as errors" ON)
set(VDECK_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
if(VDECK_WERROR)
  list(APPEND VDECK_WARNINGS -Werror)
endif()

# vdeck_library(name [sources...]): a static library of one folder, with
# all its .cpp files when no sources are given.
function(vdeck_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_library(${name} STATIC ${srcs})
  target_compile_options(${name} PRIVATE ${VDECK_WARNINGS})
endfunction()

# vdeck_whole_platform(target): links every object of the platform into the
# executable and exports its symbols to the libraries it loads.
function(vdeck_whole_platform target)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  target_link_options(${target} PRIVATE
    "LINKER:--whole-archive" "$<TARGET_FILE:platform>" "LINKER:--no-whole-archive")
  add_dependencies(${target} platform)
endfunction()

# vdeck_test_code(target): the target is test code, unoptimised unless
# VDECK_OPTIMIZE_TESTS (the code it tests keeps the build type's flags).
function(vdeck_test_code target)
  if(NOT VDECK_OPTIMIZE_TESTS)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# vdeck_test(name [CONNECT layer] LABELS a b SOURCES ... LIBS ...): a GoogleTest
# binary with the one test main (tests/support/main.cpp), whose tests are
# registered one by one with CTest and carry the labels. CONNECT builders,
# view3d, palettes or tools fills, before the tests run, the calls that the
# layers below make to that layer and to those it stands on, as the program's
# start-up does.
function(vdeck_test name)
  cmake_parse_arguments(T "" "CONNECT" "LABELS;SOURCES;LIBS" ${ARGN})
  if(T_CONNECT)
    list(APPEND T_SOURCES "${PROJECT_SOURCE_DIR}/tests/support/connect_${T_CONNECT}.cpp")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${VDECK_WARNINGS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} vdeck_test_main GTest::gtest GTest::gmock)
  vdeck_test_code(${name})
  # The precompiled GoogleTest and standard headers (tests/support).
  target_precompile_headers(${name} REUSE_FROM vdeck_test_main)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
  target_compile_definitions(${name} PRIVATE
    VDECK_APP_DIR="${VDECK_APP_DIR}"
    VDECK_APP_ENTRIES="${VDECK_APP_ENTRY_LIST}"
    VDECK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name}
    TEST_LIST ${name}_TESTS
    DISCOVERY_TIMEOUT 60)
  # The tests on a real X display wait on the screen for seconds each: they
  # start first, so that none of them is still running alone at the end of
  # a parallel run that has no timings of an earlier run to order it by.
  set(cost "")
  if("x11" IN_LIST T_LABELS)
    set(cost " COST 100")
  endif()
  # The discovered tests get their labels from a script that runs after the
  # discovery script (a list of labels cannot pass through its PROPERTIES).
  set(label_script "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
  file(WRITE "${label_script}"
    "foreach(t IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${T_LABELS}\"${cost})\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${label_script}")
endfunction()

# vdeck_write_link_graph(file): writes every library of the tree with the
# libraries it links itself, one "name|source folder|links" line each, for
# the layer check (cmake/check_layers.cmake).
function(vdeck_write_link_graph file)
  set(lines "")
  set(dirs "${PROJECT_SOURCE_DIR}")
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      get_target_property(type ${t} TYPE)
      if(NOT type MATCHES "^(STATIC|SHARED|OBJECT|MODULE)_LIBRARY$")
        continue()
      endif()
      get_target_property(links ${t} LINK_LIBRARIES)
      if(NOT links)
        set(links "")
      endif()
      set(named "")
      foreach(l IN LISTS links)
        if(TARGET "${l}")
          list(APPEND named "${l}")
        endif()
      endforeach()
      file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${dir}")
      list(JOIN named " " joined)
      string(APPEND lines "${t}|${folder}|${joined}|$<TARGET_FILE:${t}>\n")
    endforeach()
  endwhile()
  file(GENERATE OUTPUT "${file}" CONTENT "${lines}")
endfunction()
