# Plants breaches of the layers in a copy of the sources and expects the
# layer check to name each one by file and line, and the compiler to refuse
# a program file that includes the machine. Run with -DSOURCES=src -DCHECK=script
# -DWORK=scratch -DCOMPILER=c++ -DPROGRAM_INCLUDES=the program's include directories.
file(REMOVE_RECURSE ${WORK})
file(COPY ${SOURCES}/ DESTINATION ${WORK})

function(plant file text)
  file(APPEND ${WORK}/${file} "${text}\n")
endfunction()
# The machine reached from the program by a relative path, and by one that lands nowhere.
plant(program/music/Player.cpp "#include \"../../emulator/machine/Machine.h\"")
plant(program/music/Rows.cpp "#include \"../machine/Machine.h\"")
# A new folder in no layer, with the machine, SDL and a thread.
file(WRITE ${WORK}/widgets/Widget.cpp "#include \"machine/Machine.h\"\n#include <SDL.h>\n#include <thread>\n")
# SDL in a host that is not the window's; a thread and a sleep in the machine; the host reaching up.
plant(host/capture/Recorder.cpp "#include <SDL2/SDL.h>")
plant(emulator/machine/Pit.cpp "#include <thread>")
plant(emulator/machine/Vga.cpp "void Nap() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }")
plant(host/run/HeadlessHost.cpp "#include \"control/StartUp.h\"")

execute_process(COMMAND ${CHECK} ${WORK} RESULT_VARIABLE result ERROR_VARIABLE message)
if(result EQUAL 0)
  message(FATAL_ERROR "the layer check let every planted breach pass")
endif()
foreach(expected
    "program/music/Player.cpp:[0-9]+: layer breach: a program file includes emulator/machine/Machine.h"
    "program/music/Rows.cpp:[0-9]+: layer breach: includes \"../machine/Machine.h\""
    "widgets/Widget.cpp:1: layer breach: in no layer"
    "widgets/Widget.cpp:1: layer breach: a program file includes emulator/machine/Machine.h"
    "widgets/Widget.cpp:2: layer breach: SDL outside host/sdl"
    "widgets/Widget.cpp:3: layer breach: threads"
    "host/capture/Recorder.cpp:[0-9]+: layer breach: SDL outside host/sdl"
    "emulator/machine/Pit.cpp:[0-9]+: layer breach: threads"
    "emulator/machine/Vga.cpp:[0-9]+: layer breach: threads"
    "host/run/HeadlessHost.cpp:[0-9]+: layer breach: a host file includes program/control/StartUp.h")
  if(NOT message MATCHES "${expected}")
    message(FATAL_ERROR "the layer check did not name: ${expected}\nIt said:\n${message}")
  endif()
endforeach()

# The compiler itself: the program's include directories expose no machine.
file(WRITE ${WORK}/planted.cpp "#include \"music/Player.h\"\n#include \"machine/Machine.h\"\n")
set(flags "")
foreach(directory ${PROGRAM_INCLUDES})
  list(APPEND flags -I${directory})
endforeach()
execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${flags} ${WORK}/planted.cpp
                RESULT_VARIABLE result ERROR_VARIABLE message)
if(result EQUAL 0)
  message(FATAL_ERROR "a program file that includes machine/Machine.h compiled")
endif()
if(NOT message MATCHES "planted.cpp:2:[0-9:]* fatal error: '?machine/Machine.h")
  message(FATAL_ERROR "the compiler did not name the planted include: ${message}")
endif()
