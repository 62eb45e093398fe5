# wf_resources(OUT_VAR MODULE name SYMBOL function [STRING_FALLBACK function] SCRIPTS a.rc
# ...): compiles resource
# scripts with rcgen into one generated source and puts its path in OUT_VAR, ready for
# wf_library(... SOURCES ...) or wf_test(... SOURCES ...). Included wherever scripts live.
include_guard(GLOBAL)

set(WF_RCGEN_DIR ${CMAKE_CURRENT_LIST_DIR}/rcgen)
if(NOT TARGET rcgen)
  # The parser and the emitter, shared by the tool and its tests.
  wf_library(resources_rcgen SOURCES ${WF_RCGEN_DIR}/rcparse.cpp ${WF_RCGEN_DIR}/rcemit.cpp
             DEPS PRIVATE platform_classlib platform_win)
  add_executable(rcgen ${WF_RCGEN_DIR}/main.cpp)
  target_link_libraries(rcgen PRIVATE resources_rcgen)
endif()

function(wf_resources out_var)
  cmake_parse_arguments(ARG "" "MODULE;SYMBOL;STRING_FALLBACK" "SCRIPTS" ${ARGN})
  set(fallback)
  if(ARG_STRING_FALLBACK)
    set(fallback --string-fallback ${ARG_STRING_FALLBACK})
  endif()
  set(scripts)
  foreach(s IN LISTS ARG_SCRIPTS)
    get_filename_component(abs ${s} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND scripts ${abs})
  endforeach()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${ARG_MODULE}_resources.cpp)
  # The bitmap files the scripts name reach the build through the depfile rcgen writes.
  add_custom_command(
    OUTPUT ${out}
    COMMAND rcgen --module ${ARG_MODULE} --symbol ${ARG_SYMBOL} --out ${out} --depfile ${out}.d
            ${fallback} ${scripts}
    DEPENDS rcgen ${scripts}
    DEPFILE ${out}.d
    COMMENT "Compiling resource scripts of ${ARG_MODULE}"
    VERBATIM)
  set(${out_var} ${out} PARENT_SCOPE)
endfunction()
