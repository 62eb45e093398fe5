# Helpers every folder uses, so that a folder's CMakeLists.txt is a line or two.
include(GoogleTest)

# DEPS of wf_library and wf_shared_library take target_link_libraries' keywords:
#   DEPS PUBLIC platform_rtl PRIVATE platform_win ZLIB::ZLIB
# PUBLIC: the library's own headers include the dependency's headers, so its users need it
# too. PRIVATE: only the library's sources use it. A list without a keyword is PUBLIC.
function(_wf_link_deps name)
  if(NOT ARGN)
    return()
  endif()
  list(GET ARGN 0 first)
  if(first MATCHES "^(PUBLIC|PRIVATE|INTERFACE)$")
    target_link_libraries(${name} ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# How a shared library of ours is linked, so that a program starts with little for the
# loader to do. Its own functions are bound to themselves when it is linked
# (-Bsymbolic-functions): the loader no longer looks up every virtual-table slot and call
# that stays inside the library. No program or test defines a function of a library
# otherwise than the library does (only identical inline copies exist twice), and data,
# a static inside an inline function included, is still found in one place per process.
# Relative relocations are packed where the linker can (a few bytes each instead of 24,
# so less to read and walk at start).
include(CheckLinkerFlag)
check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" WF_LINKER_PACKS_RELOCATIONS)
function(_wf_fast_start name)
  target_link_options(${name} PRIVATE LINKER:-O1 LINKER:-Bsymbolic-functions)
  if(WF_LINKER_PACKS_RELOCATIONS)
    target_link_options(${name} PRIVATE LINKER:-z,pack-relative-relocs)
  endif()
endfunction()

# Sources of a library: SOURCES when given, else every .cpp of the calling folder.
macro(_wf_sources out)
  if(ARG_SOURCES)
    set(${out} ${ARG_SOURCES})
  else()
    file(GLOB ${out} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
endmacro()

# Sources are compiled in batches (unity build): a batch parses the headers its files share
# once, which more than halves an unoptimised build's time (the fuzz build) and saves a
# quarter of an optimised one. Files of one target therefore must not define the same name
# at namespace scope (anonymous namespaces and static functions included); a file that does
# is listed under SEPARATE and compiled on its own.
set(WF_LIBRARY_BATCH_SIZE 8 CACHE STRING "Library files compiled together in one unit (0: all)")
set(WF_TEST_BATCH_SIZE 8 CACHE STRING "Test files compiled together in one unit (0: all)")
function(_wf_batches name size)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
  if(ARGN)
    list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${name}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

# Headers are included by their path from the repository root ("platform/win/codepage.h").
function(_wf_library_common name)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  # platform/export.h: WF_EXPORT marks what a shared library hands out.
  target_link_libraries(${name} PUBLIC platform_export)
endfunction()

# wf_library(NAME [DEPS [PUBLIC|PRIVATE] dep...] [SOURCES file...]): one static library from
# every .cpp of the calling folder. Its code is compiled with hidden visibility: linked into
# a shared library (a deliverable), it hands out only what is marked WF_EXPORT.
function(wf_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES;SEPARATE" ${ARGN})
  _wf_sources(sources)
  add_library(${name} STATIC ${sources})
  _wf_library_common(${name})
  _wf_batches(${name} ${WF_LIBRARY_BATCH_SIZE} ${ARG_SEPARATE})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden
                                           VISIBILITY_INLINES_HIDDEN ON)
  _wf_link_deps(${name} ${ARG_DEPS})
endfunction()

# wf_shared_library(NAME [EXPORT_ALL] [OUTPUT_NAME name] [DEPS ...] [SOURCES file...]):
# one shared library. Symbols are hidden unless marked WF_EXPORT (platform/export.h), so a
# deliverable hands out its entry points and nothing of the static libraries inside it.
# EXPORT_ALL keeps default visibility: for the platform layers. They hold process state (the
# window layer, resource modules, the engine's session table, the options object, ...), so
# each is built once as a shared library that the host, both deliverables and the tests
# link, and every one of them sees the same state. Their whole interface is public, so a
# mark on every class and function would say nothing.
# Programs and tests in the build tree find the library through their build RPATH.
# Outside the sanitizer builds (whose runtime clang links into programs only) a library
# must name every library it calls: an undefined symbol fails the link.
#
# The platform layers that parlora and the deliverables load are built into one shared
# library, libplatform.so (WF_PLATFORM_PARTS): a program starts faster with one object to
# map and bind than with a dozen. Each such layer keeps its target name, now an interface
# on libplatform.so, so its users link it as before; its code is the static library
# NAME_code, whole inside libplatform.so, where its state is still one per process.
# (Formwell stays apart: its resources are made by a tool that itself links the platform.)
set(WF_PLATFORM_PARTS
  platform_win platform_files platform_classlib platform_rtl platform_prefdeck platform_lexstore
  platform_memolex platform_richtext platform_tonguekit platform_cleavo platform_flexa
  platform_msxml platform_sayengine platform_phrasebank platform_memoview)

# The dependencies of a platform part's code: other parts by their code libraries.
function(_wf_part_deps out)
  set(deps)
  foreach(dep IN LISTS ARGN)
    if(dep IN_LIST WF_PLATFORM_PARTS)
      list(APPEND deps ${dep}_code)
    else()
      list(APPEND deps ${dep})
    endif()
  endforeach()
  set(${out} ${deps} PARENT_SCOPE)
endfunction()

# The PUBLIC dependencies in a DEPS list (a list without a keyword is PUBLIC).
function(_wf_public_deps out)
  set(deps)
  set(keyword PUBLIC)
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "^(PUBLIC|PRIVATE|INTERFACE)$")
      set(keyword ${dep})
    elseif(NOT keyword STREQUAL "PRIVATE")
      list(APPEND deps ${dep})
    endif()
  endforeach()
  set(${out} ${deps} PARENT_SCOPE)
endfunction()

function(_wf_platform_part name sources)
  cmake_parse_arguments(ARG "" "" "DEPS;SEPARATE" ${ARGN})
  add_library(${name}_code STATIC ${sources})
  _wf_library_common(${name}_code)
  _wf_batches(${name}_code ${WF_LIBRARY_BATCH_SIZE} ${ARG_SEPARATE})
  set_target_properties(${name}_code PROPERTIES POSITION_INDEPENDENT_CODE ON)
  _wf_part_deps(code_deps ${ARG_DEPS})
  _wf_link_deps(${name}_code ${code_deps})
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}
                                               ${PROJECT_BINARY_DIR}/generated)
  _wf_public_deps(public_deps ${ARG_DEPS})
  target_link_libraries(${name} INTERFACE platform platform_export ${public_deps})
endfunction()

# libplatform.so: every platform part whole. Called once, after every folder was added.
function(wf_platform_library)
  set(stub ${PROJECT_BINARY_DIR}/generated/platform_library.cpp)
  file(WRITE ${stub} "// libplatform.so: the platform layers, linked whole.\n")
  add_library(platform SHARED ${stub})
  set(archives)
  set(parts)
  foreach(part IN LISTS WF_PLATFORM_PARTS)
    list(APPEND archives "$<TARGET_FILE:${part}_code>")
    list(APPEND parts ${part}_code)
  endforeach()
  # Linked as well as loaded whole: their own dependencies (SQLite, libxml2, ...) follow.
  target_link_libraries(platform PRIVATE ${parts})
  target_link_options(platform PRIVATE
    "LINKER:--whole-archive" ${archives} "LINKER:--no-whole-archive")
  if(NOT WF_SANITIZE AND NOT WF_FUZZ)
    target_link_options(platform PRIVATE LINKER:--no-undefined)
  endif()
  _wf_fast_start(platform)
endfunction()

function(wf_shared_library name)
  cmake_parse_arguments(ARG "EXPORT_ALL" "OUTPUT_NAME" "DEPS;SOURCES;SEPARATE" ${ARGN})
  _wf_sources(sources)
  if(ARG_EXPORT_ALL AND name IN_LIST WF_PLATFORM_PARTS)
    _wf_platform_part(${name} "${sources}" DEPS ${ARG_DEPS} SEPARATE ${ARG_SEPARATE})
    return()
  endif()
  add_library(${name} SHARED ${sources})
  _wf_library_common(${name})
  _wf_batches(${name} ${WF_LIBRARY_BATCH_SIZE} ${ARG_SEPARATE})
  if(NOT ARG_EXPORT_ALL)
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden
                                             VISIBILITY_INLINES_HIDDEN ON)
  endif()
  if(ARG_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
  if(NOT WF_SANITIZE AND NOT WF_FUZZ)
    target_link_options(${name} PRIVATE LINKER:--no-undefined)
  endif()
  _wf_fast_start(${name})
  _wf_link_deps(${name} ${ARG_DEPS})
endfunction()

# GoogleTest's headers cost more to compile than most test files: they are compiled once,
# here, and every test program reuses the result (same flags, so the header stays valid).
# Test code itself is compiled without optimisation and with line tables only: it runs
# little of its own (the libraries under test keep the build type's flags), and this halves
# the time the test files take to compile.
# In a batch, a fixture of a file's anonymous namespace looks to the compiler as if it came
# from a header; that warning says nothing about test files, and neither does clang's about
# typeid(*made) evaluating the pointer a test checks the type of.
set(WF_TEST_COMPILE_OPTIONS -O0 -g1 $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>
    $<$<CXX_COMPILER_ID:Clang>:-Wno-potentially-evaluated-expression>)
if(NOT TARGET wf_test_pch)
  add_executable(wf_test_pch ${CMAKE_CURRENT_LIST_DIR}/test_pch_main.cpp)
  target_link_libraries(wf_test_pch PRIVATE GTest::gtest)
  target_compile_options(wf_test_pch PRIVATE ${WF_TEST_COMPILE_OPTIONS})
  target_precompile_headers(wf_test_pch PRIVATE <gtest/gtest.h> <memory> <string> <vector>)
endif()

# wf_test(NAME [DEPS dep...] [SOURCES file...] [SEPARATE file...] [LABELS label...]): one GoogleTest program
# from every .cpp of the calling folder, each test registered with ctest on its own so ctest
# -j spreads them. Its files are compiled in batches, as the libraries' are: most of a test
# file's compile time is the headers and GoogleTest's templates that every file repeats.
function(wf_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES;SEPARATE;LABELS" ${ARGN})
  _wf_sources(sources)
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/own_home.cpp)
  target_precompile_headers(${name} REUSE_FROM wf_test_pch)
  _wf_batches(${name} ${WF_TEST_BATCH_SIZE} ${ARG_SEPARATE})
  # Its static object must come before every other: a unit of its own.
  set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/support/own_home.cpp TARGET_DIRECTORY
                              ${name} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_compile_options(${name} PRIVATE ${WF_TEST_COMPILE_OPTIONS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "WF_TEST_TMP=${CMAKE_BINARY_DIR}/testtmp" LABELS "${ARG_LABELS}")
endfunction()

# wf_slow_drawing_tests(TARGET FILTER): the terminal tests of TARGET that FILTER (a
# GoogleTest filter) picks, registered once more as SlowDrawing.* with the programs drawing
# a few bytes at a time: a test that reads a part of the screen before it waited for that
# very part fails there at once instead of once in a while on a loaded machine. Not under
# the sanitizers, whose run-time must come before the preloaded library.
function(wf_slow_drawing_tests target filter)
  if(WF_SANITIZE)
    return()
  endif()
  gtest_discover_tests(${target}
    TEST_PREFIX "SlowDrawing."
    TEST_FILTER "${filter}"
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "WF_TEST_TMP=${CMAKE_BINARY_DIR}/testtmp;TMUX_TESTS_SLOW_DRAWING=1")
endfunction()

# wf_program(NAME SUMMARY "one line" SOURCES... DEPS ...): a program that scripts/run.sh can
# start; run.sh lists it with its summary.
function(wf_program name)
  cmake_parse_arguments(ARG "" "SUMMARY" "DEPS;SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY WF_PROGRAMS "${name}\t${ARG_SUMMARY}")
endfunction()

# wf_bench(NAME SOURCES... DEPS ...): a Google Benchmark program (WF_BENCH only).
function(wf_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# wf_fuzz(NAME SOURCES... DEPS ... [CORPUS dir]): a libFuzzer target (WF_FUZZ, clang only).
# Each is also a short ctest run (label "fuzz") so CI sees that it builds and starts; the
# optional CORPUS folder (relative to the calling folder) seeds it.
if(NOT TARGET fuzzers)
  add_custom_target(fuzzers)
endif()
function(wf_fuzz name)
  cmake_parse_arguments(ARG "" "CORPUS" "DEPS;SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  add_dependencies(fuzzers ${name})
  # libFuzzer writes new inputs into its first corpus folder: that one lives in the build
  # tree, and the checked-in seeds are only read.
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  file(MAKE_DIRECTORY ${corpus})
  if(ARG_CORPUS)
    list(APPEND corpus ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_CORPUS})
  endif()
  # A short run: CI checks the targets still find nothing new in the seeds and their
  # neighbourhood; long campaigns run by hand.
  add_test(NAME fuzz.${name} COMMAND ${name} -runs=10000 -max_total_time=20 ${corpus})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()
