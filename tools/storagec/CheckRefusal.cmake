# Runs storagec on SOURCE and checks that it refuses it: exit status 1, the
# message of each "# expect: LINE: TEXT" line of the source printed as
# "SOURCE:LINE: TEXT", and no OUTPUT written.
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${STORAGEC} -o ${OUTPUT} ${SOURCE}
                RESULT_VARIABLE status ERROR_VARIABLE messages OUTPUT_QUIET)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "storagec ended with ${status}, not 1:\n${messages}")
endif()
if(EXISTS ${OUTPUT})
  message(FATAL_ERROR "storagec wrote ${OUTPUT} for a refused source")
endif()
file(STRINGS ${SOURCE} expectations REGEX "^# expect: ")
if(NOT expectations)
  message(FATAL_ERROR "${SOURCE} has no \"# expect:\" line")
endif()
foreach(expectation ${expectations})
  string(REGEX REPLACE "^# expect: " "" expected "${expectation}")
  string(FIND "${messages}" "${SOURCE}:${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing \"${SOURCE}:${expected}\" in:\n${messages}")
  endif()
endforeach()
