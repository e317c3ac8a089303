# Shared build settings for every folder of the project.

set(VDECK_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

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

# vdeck_test(name [NOMAIN] LABELS a b SOURCES ... LIBS ...): a GoogleTest binary whose
# tests are registered one by one with CTest and carry the labels.
function(vdeck_test name)
  cmake_parse_arguments(T "NOMAIN" "" "LABELS;SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${VDECK_WARNINGS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(NOT T_NOMAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
  target_compile_definitions(${name} PRIVATE
    VDECK_APP_DIR="${VDECK_APP_DIR}"
    VDECK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name}
    TEST_LIST ${name}_TESTS
    DISCOVERY_TIMEOUT 60)
  # The discovered tests get their labels from a script that runs after the
  # discovery script (a list of labels cannot pass through its PROPERTIES).
  set(label_script "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
  file(WRITE "${label_script}"
    "foreach(t IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${T_LABELS}\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${label_script}")
endfunction()
