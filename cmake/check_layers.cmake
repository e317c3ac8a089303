# Checks that the project's libraries follow the layers.
#
#   cmake -DBUILD_DIR=<build tree> -P cmake/check_layers.cmake
#
# It reads the link graph that the configure step wrote (link_graph.txt: each
# library of the tree with the libraries it links itself) and fails when a
# library links one of a higher layer, when the links form a cycle, or when a
# library is in no layer. Where the libraries are built, it also reads their symbols (nm):
# a library that uses a symbol of another library of the project must link
# it, directly or through the libraries it links, so no call goes up unseen.
cmake_minimum_required(VERSION 3.25)

# The layers, from the bottom. A library may link libraries of its own layer
# or of the layers below, as long as no cycle forms.
set(layers
  "platform platform_main platform_harness"
  "shared resources estimator_resources"
  "model"
  "builders files"
  "frame_shared"
  "view3d dialogs palettes planview tools"
  "shell estimator sheet sheet_core")

# Symbols that a library calls and the program above it defines: the
# platform's main() calls the program's WinMain.
set(entry_points "_Z7WinMain")

# Libraries that a program loads at run time and that take their Win32 calls
# from it (linked without the platform on purpose): the spreadsheet library.
set(loaded_libraries "sheet")

if(NOT BUILD_DIR)
  message(FATAL_ERROR "usage: cmake -DBUILD_DIR=<build tree> -P check_layers.cmake")
endif()
get_filename_component(BUILD_DIR "${BUILD_DIR}" ABSOLUTE)

set(level 0)
foreach(row IN LISTS layers)
  string(REPLACE " " ";" names "${row}")
  foreach(name IN LISTS names)
    set("layer_${name}" ${level})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

# ---- The link graph ------------------------------------------------------------
set(graph "${BUILD_DIR}/link_graph.txt")
if(NOT EXISTS "${graph}")
  message(FATAL_ERROR "no ${graph}: configure the build tree with CMake first")
endif()
file(STRINGS "${graph}" rows)
set(libraries "")
set(problems "")
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 folder)
  list(GET fields 2 links)
  list(GET fields 3 archive)
  if(NOT DEFINED "layer_${name}")
    list(APPEND problems "${name} (${folder}/) is in no layer: place it in cmake/check_layers.cmake")
    continue()
  endif()
  list(APPEND libraries "${name}")
  string(REPLACE " " ";" "links_${name}" "${links}")
  set("archive_${name}" "${archive}")
endforeach()
foreach(lib IN LISTS libraries)
  set(known "")
  foreach(dep IN LISTS "links_${lib}")
    if(dep IN_LIST libraries)
      list(APPEND known "${dep}")
    endif()
  endforeach()
  set("links_${lib}" "${known}")
endforeach()

# ---- Links against the layers ------------------------------------------------
foreach(lib IN LISTS libraries)
  foreach(dep IN LISTS "links_${lib}")
    if(${layer_${dep}} GREATER ${layer_${lib}})
      list(APPEND problems "${lib} links ${dep}, which is in a higher layer")
    endif()
  endforeach()
endforeach()

# ---- Cycles: take away the libraries whose links are all taken away ------------
set(left "${libraries}")
set(progress TRUE)
while(left AND progress)
  set(progress FALSE)
  set(still "")
  foreach(lib IN LISTS left)
    set(open FALSE)
    foreach(dep IN LISTS "links_${lib}")
      if(dep IN_LIST left)
        set(open TRUE)
      endif()
    endforeach()
    if(open)
      list(APPEND still "${lib}")
    else()
      set(progress TRUE)
    endif()
  endforeach()
  set(left "${still}")
endwhile()
if(left)
  list(JOIN left ", " cycle)
  list(APPEND problems "the links of ${cycle} form a cycle (or lead into one)")
endif()

# ---- Symbols: every use of another library goes through a link ------------------
find_program(NM NAMES nm llvm-nm)
set(built "")
foreach(lib IN LISTS libraries)
  if(EXISTS "${archive_${lib}}")
    list(APPEND built "${lib}")
  endif()
endforeach()
if(NM AND built AND NOT problems)
  # Who defines each external symbol (strong definitions only: inline
  # functions and templates are defined weakly wherever they are used).
  foreach(lib IN LISTS built)
    execute_process(COMMAND "${NM}" -P -g --defined-only "${archive_${lib}}"
      OUTPUT_VARIABLE out ERROR_QUIET)
    string(REGEX MATCHALL "[^\n]+ [TDBRGS] [^\n]*" lines "${out}")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE " .*" "" sym "${line}")
      string(MAKE_C_IDENTIFIER "${sym}" key)
      # The two programs each define their own program-wide values under
      # the same names: a symbol may have an owner in each.
      list(APPEND "owner_${key}" "${lib}")
    endforeach()
  endforeach()
  # The libraries each library reaches through its links.
  foreach(lib IN LISTS built)
    set(reach "${lib}")
    set(todo "${links_${lib}}")
    if(lib IN_LIST loaded_libraries)
      list(APPEND todo platform)
    endif()
    while(todo)
      list(POP_FRONT todo dep)
      if(NOT dep IN_LIST reach)
        list(APPEND reach "${dep}")
        list(APPEND todo ${links_${dep}})
      endif()
    endwhile()
    execute_process(COMMAND "${NM}" -P -g --undefined-only "${archive_${lib}}"
      OUTPUT_VARIABLE out ERROR_QUIET)
    string(REGEX MATCHALL "[^\n]+ U[^\n]*" lines "${out}")
    set(reported "")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE " .*" "" sym "${line}")
      string(MAKE_C_IDENTIFIER "${sym}" key)
      set(entry FALSE)
      foreach(e IN LISTS entry_points)
        string(FIND "${sym}" "${e}" at)
        if(at EQUAL 0)
          set(entry TRUE)
        endif()
      endforeach()
      if(NOT entry AND DEFINED "owner_${key}")
        set(owners "${owner_${key}}")
        list(GET owners 0 owner)
        set(reached FALSE)
        foreach(o IN LISTS owners)
          if(o IN_LIST reach)
            set(reached TRUE)
          endif()
        endforeach()
        if(NOT reached AND NOT owner IN_LIST reported)
          list(APPEND reported "${owner}")
          execute_process(COMMAND c++filt "${sym}" OUTPUT_VARIABLE shown
            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
          if(NOT shown)
            set(shown "${sym}")
          endif()
          list(APPEND problems "${lib} uses ${shown} of ${owner} without linking it")
        endif()
      endif()
    endforeach()
  endforeach()
endif()

if(problems)
  foreach(p IN LISTS problems)
    message("layers: ${p}")
  endforeach()
  message(FATAL_ERROR "the libraries do not follow the layers")
endif()
list(LENGTH libraries n)
list(LENGTH built b)
message(STATUS "layers: ${n} libraries follow the layers (symbols read for ${b})")
