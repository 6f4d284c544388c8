# Runs the generator GENERATE (a list: program, arguments) with OUTPUT last and
# fails unless OUTPUT equals EXPECTED byte for byte.
execute_process(COMMAND ${GENERATE} ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the generator failed: ${result}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED} RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "${OUTPUT} differs from ${EXPECTED}: run the generator and commit the result")
endif()
