# Runs the generator of the isobar solvers' starting tables and holds its
# output against the committed state/isobar_starts.inc, byte for byte.
#
#   cmake -DGENERATOR=... -DCOMMITTED=... -DOUTPUT=... -P isobar_starts_current.cmake
execute_process(COMMAND ${GENERATOR} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${COMMITTED}
  RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} is not what ${GENERATOR} makes (${OUTPUT}): "
    "make it again as CONTRIBUTING.md tells")
endif()
