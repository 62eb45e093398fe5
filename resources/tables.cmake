# wf_tables(TARGET data.tsv ...): turns each table data file (UTF-8; format in
# resources/tablegen/tableparse.h) into a generated C++ source of constant Windows-1252
# tables and adds it to TARGET. A malformed file stops the build with "file:line: what".
include_guard(GLOBAL)

function(wf_tables target)
  foreach(f IN LISTS ARGN)
    get_filename_component(abs ${f} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(stem ${f} NAME_WE)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${stem}_table.cpp)
    add_custom_command(
      OUTPUT ${out}
      COMMAND tablegen --out ${out} ${abs}
      DEPENDS tablegen ${abs}
      COMMENT "Generating tables from ${f}"
      VERBATIM)
    target_sources(${target} PRIVATE ${out})
  endforeach()
endfunction()
