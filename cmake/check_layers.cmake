# Checks that the project's libraries follow the layers.
#
#   cmake -DBUILD_DIR=<build tree> -P cmake/check_layers.cmake
#
# It reads the link graph that the configure step wrote (link_graph.txt: each
# library of the tree with the libraries it links itself) and fails when a
# library links one of its own row or of a higher row, or when a library is in
# no row. Where the libraries are built, it also reads their symbols (nm):
# a library that uses a symbol of another library of the project must link
# it, directly or through the libraries it links, so no call goes up unseen.
# Last it reads the sources (SOURCE_DIR, the tree this script lies in unless
# given): above the Win32 layer a file includes only the standard library's
# headers, the layer's and OpenGL's, never the system's (POSIX, Linux, X11,
# EGL, ...), which only the layer's folder and the tests and benchmarks may.
# A quoted include that names no file of the tree (beside the including file,
# at the tree's root or among the layer's public headers) is one of the
# system's too.
cmake_minimum_required(VERSION 3.25)

# The layers, one row each, from the bottom. A library links only libraries
# of the rows below its own, so the links never form a cycle. Each library
# stands one row above the highest library it links; the estimator's
# libraries stand beside the design program's on the rows their links give.
set(layers
  # Links nothing of the project: the Win32 layer, the spreadsheet's model.
  "platform sheet_core"
  # On the platform alone: main(), the headless harness, the code and data
  # the two programs share, the resources; the spreadsheet library (its Win32
  # calls resolve from the program that loads it).
  "platform_main platform_harness shared resources estimator_resources sheet"
  # The design model; the estimator.
  "model estimator"
  # The generated parts of composite objects.
  "builders"
  # Design files and exchange.
  "files"
  # The frame's pieces that the layers above share.
  "frame_shared"
  # The 3D view.
  "view3d"
  # The palettes.
  "palettes"
  # The dialogs.
  "dialogs"
  # The design window and its plan.
  "planview"
  # The drawing tools.
  "tools"
  # The frame and its commands: the V!DECK program.
  "shell")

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

set(problems "")
set(level 1)
foreach(row IN LISTS layers)
  string(REPLACE " " ";" names "${row}")
  foreach(name IN LISTS names)
    if(DEFINED "layer_${name}")
      list(APPEND problems "${name} is in rows ${layer_${name}} and ${level}")
    endif()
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
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 folder)
  list(GET fields 2 links)
  list(GET fields 3 archive)
  if(NOT DEFINED "layer_${name}")
    list(APPEND problems "${name} (${folder}/) is in no row: place it in cmake/check_layers.cmake")
    continue()
  endif()
  list(APPEND libraries "${name}")
  set("folder_${name}" "${folder}")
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

# ---- Links against the rows ----------------------------------------------------
foreach(lib IN LISTS libraries)
  foreach(dep IN LISTS "links_${lib}")
    if(NOT ${layer_${dep}} LESS ${layer_${lib}})
      if(${layer_${dep}} EQUAL ${layer_${lib}})
        set(where "its own row")
      else()
        set(where "a higher row")
      endif()
      list(APPEND problems
        "${lib} (row ${layer_${lib}}) links ${dep} (row ${layer_${dep}}), of ${where}")
    endif()
  endforeach()
endforeach()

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

# ---- Headers: only the layer includes the system's -------------------------------
if(NOT SOURCE_DIR)
  set(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/..")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
# The folders that may include any header: the layer's, and the tests' and
# benchmarks', which drive the system around the programs.
set(layer_folder platform)
if(DEFINED folder_platform)
  set(layer_folder "${folder_platform}")
endif()
set(open_folders "${layer_folder}" tests bench)
# The C library's standard headers (the C++ library's have no extension).
set(standard_headers assert.h ctype.h errno.h fenv.h float.h inttypes.h iso646.h limits.h
  locale.h math.h setjmp.h signal.h stdalign.h stdarg.h stdbool.h stddef.h stdint.h stdio.h
  stdlib.h string.h tgmath.h time.h uchar.h wchar.h wctype.h)
# OpenGL, which the layer's WGL serves, and the compiler's own sanitizer calls.
set(allowed_headers GL/gl.h GL/glu.h)
set(allowed_prefixes sanitizer/)
file(GLOB_RECURSE layer_headers RELATIVE "${SOURCE_DIR}/${layer_folder}/include"
  "${SOURCE_DIR}/${layer_folder}/include/*.h")
list(APPEND allowed_headers ${layer_headers})
set(sources "")
file(GLOB tops LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
foreach(top IN LISTS tops)
  # Build trees (their own CMakeCache.txt) and hidden folders hold no sources.
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${top}" OR top IN_LIST open_folders OR top MATCHES "^\\."
     OR EXISTS "${SOURCE_DIR}/${top}/CMakeCache.txt")
    continue()
  endif()
  file(GLOB_RECURSE found RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${top}/*.h"
    "${SOURCE_DIR}/${top}/*.hpp" "${SOURCE_DIR}/${top}/*.c" "${SOURCE_DIR}/${top}/*.cc"
    "${SOURCE_DIR}/${top}/*.cpp" "${SOURCE_DIR}/${top}/*.inc")
  list(APPEND sources ${found})
endforeach()
# The folders the code above the layer finds its quoted includes in, after
# the including file's own: the tree's root and the layer's public headers
# (the include directories its libraries give).
set(include_folders "${SOURCE_DIR}" "${SOURCE_DIR}/${layer_folder}/include")
foreach(f IN LISTS sources)
  file(STRINGS "${SOURCE_DIR}/${f}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*(<[^>]+>|\"[^\"]+\")")
  get_filename_component(here "${SOURCE_DIR}/${f}" DIRECTORY)
  foreach(line IN LISTS includes)
    if(line MATCHES "^[^<\"]*<([^>]+)>")
      set(header "${CMAKE_MATCH_1}")
      set(shown "<${header}>")
    else()
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*" "\\1" header "${line}")
      set(shown "\"${header}\"")
      # A quoted include that names a file of the tree is the project's own;
      # one that names none is found among the system's headers, as the
      # bracketed form is.
      set(own FALSE)
      foreach(folder IN ITEMS "${here}" ${include_folders})
        cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY "${folder}" NORMALIZE OUTPUT_VARIABLE found)
        cmake_path(IS_PREFIX SOURCE_DIR "${found}" NORMALIZE inside)
        if(inside AND EXISTS "${found}" AND NOT IS_DIRECTORY "${found}")
          set(own TRUE)
          break()
        endif()
      endforeach()
      if(own)
        continue()
      endif()
    endif()
    set(allowed FALSE)
    if(NOT header MATCHES "[./]" OR header IN_LIST standard_headers OR header IN_LIST allowed_headers)
      set(allowed TRUE)
    endif()
    foreach(prefix IN LISTS allowed_prefixes)
      string(FIND "${header}" "${prefix}" at)
      if(at EQUAL 0)
        set(allowed TRUE)
      endif()
    endforeach()
    if(NOT allowed)
      list(APPEND problems "${f} includes ${shown}, a header of the system, which only \
${layer_folder}/ includes: the code above it calls the layer")
    endif()
  endforeach()
endforeach()

if(problems)
  foreach(p IN LISTS problems)
    message("layers: ${p}")
  endforeach()
  message(FATAL_ERROR "the libraries or their sources do not follow the layers")
endif()
list(LENGTH libraries n)
list(LENGTH built b)
list(LENGTH layers rows)
list(LENGTH sources f)
message(STATUS "layers: ${n} libraries follow the ${rows} layers (symbols read for ${b}); "
  "${f} source files above the layer include none of the system's headers")
