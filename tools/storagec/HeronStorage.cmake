# heron_storage() runs the storage compiler (target storagec) in the build.
# Included by tools/storagec/CMakeLists.txt; a folder processed before tools/
# can use it once this file is included earlier (from cmake/heron.cmake),
# since the storagec target is only looked up when the build is generated.
include_guard(GLOBAL)

# heron_storage(<target> <output> <source>... [DEFINES NAME=VALUE...])
# Builds <output> from the storage sources whenever one of them or the
# compiler changes; <target> is built by default. "${NAME}" in a source
# stands for the VALUE given here.
function(heron_storage target output)
  cmake_parse_arguments(ARG "" "" "DEFINES" ${ARGN})
  set(sources ${ARG_UNPARSED_ARGUMENTS})
  if(NOT sources)
    message(FATAL_ERROR "heron_storage(${target}): no sources")
  endif()
  set(defines)
  foreach(definition ${ARG_DEFINES})
    list(APPEND defines -D ${definition})
  endforeach()
  add_custom_command(OUTPUT ${output}
    COMMAND storagec -o ${output} ${defines} ${sources}
    DEPENDS storagec ${sources}
    COMMENT "Building storage file ${output}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
