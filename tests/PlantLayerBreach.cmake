# Plants an include of the machine in a program file of a scratch tree and
# expects the layer check to refuse it.
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/music/Player.cpp "#include \"music/Player.h\"\n#include \"machine/Machine.h\"\n")
execute_process(COMMAND ${CHECK} ${WORK} RESULT_VARIABLE result ERROR_VARIABLE message)
if(result EQUAL 0)
  message(FATAL_ERROR "the layer check let a program file include machine/Machine.h")
endif()
if(NOT message MATCHES "music/Player.cpp:2")
  message(FATAL_ERROR "the layer check did not name the breach: ${message}")
endif()
