# gusplay -o on a busy module of 4, 6 and 8 channels: each renders a WAV of
# the asked length that is not silent, and the same module traced twice gives
# the same traces, which are the ones held in traces.txt (as is korvo2.mod's
# to its loop). A missing file, a directory or a device gets the program's
# own message and DOS's error number; a trace that cannot be written is named.
#   cmake -DGUSPLAY=... -DMAKE_MODULE=... -DKORVO2=... -DWORK=... -P CheckRenders.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/traces.txt held)

# A trace's hash against the one held for it.
function(check_held name file)
  file(SHA256 ${file} hash)
  list(FIND held "${name} ${hash}" index)
  if(index EQUAL -1)
    message(FATAL_ERROR "the ${name} trace (${file}) is not the one held in traces.txt: ${hash}")
  endif()
endfunction()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(status ${status} PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

foreach(channels 4 6 8)
  set(module ${WORK}/busy${channels}.mod)
  run(${MAKE_MODULE} ${channels} ${module})
  foreach(pass 1 2)
    run(${GUSPLAY} -o ${WORK}/busy${channels}.wav --seconds 3 --trace ${WORK}/rows${channels}-${pass}.tsv
        --trace-channels ${WORK}/channels${channels}-${pass}.tsv ${module})
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "gusplay on ${channels} channels: status ${status}: ${err}")
    endif()
  endforeach()
  # 3 s at 48 kHz, 4 bytes a frame, behind a 44-byte header; the rate
  # converter may keep back a few milliseconds.
  file(SIZE ${WORK}/busy${channels}.wav size)
  if(size GREATER 576044 OR size LESS 575084)
    message(FATAL_ERROR "${channels} channels: a WAV of ${size} bytes, not 3 s of sound")
  endif()
  file(READ ${WORK}/busy${channels}.wav tail OFFSET 300000 LIMIT 4000 HEX)
  if(tail MATCHES "^0*$")
    message(FATAL_ERROR "${channels} channels: silence where the song plays")
  endif()
  foreach(trace rows channels)
    file(SHA256 ${WORK}/${trace}${channels}-1.tsv first)
    file(SHA256 ${WORK}/${trace}${channels}-2.tsv second)
    if(NOT first STREQUAL second)
      message(FATAL_ERROR "${channels} channels: the ${trace} trace differs from run to run")
    endif()
  endforeach()
  check_held(rows${channels} ${WORK}/rows${channels}-1.tsv)
  check_held(channels${channels} ${WORK}/channels${channels}-1.tsv)
  file(STRINGS ${WORK}/channels${channels}-1.tsv lines LIMIT_COUNT 2)
  list(GET lines 1 first)
  if(NOT first MATCHES "^21\tR\t0\t")
    message(FATAL_ERROR "${channels} channels: the channel trace starts with '${first}'")
  endif()
endforeach()

# The card moved: the program follows it there.
run(${GUSPLAY} -o ${WORK}/port.wav --seconds 2 --card-port 240 ${WORK}/busy4.mod)
file(READ ${WORK}/port.wav tail OFFSET 150000 LIMIT 4000 HEX)
if(NOT status EQUAL 0 OR tail MATCHES "^0*$")
  message(FATAL_ERROR "--card-port 240: status ${status}, or silence")
endif()

# A missing file gets the program's own message and DOS's error number; a
# directory, or a device that reads as zeros, is no MOD and is refused.
run(${GUSPLAY} -o ${WORK}/none.wav ${WORK}/no-such.mod)
if(NOT status EQUAL 2 OR NOT err MATCHES ": File or path not found!")
  message(FATAL_ERROR "a missing module: status ${status}, '${err}'")
endif()
foreach(file ${WORK} /dev/zero)
  run(${GUSPLAY} -o ${WORK}/none.wav ${file})
  if(NOT status EQUAL 2 OR NOT err MATCHES ": not a MOD file \\(")
    message(FATAL_ERROR "${file} as a module: status ${status}, '${err}'")
  endif()
endforeach()

# korvo2.mod to its loop and 2 s past it, where the program ends itself.
run(${GUSPLAY} -o ${WORK}/korvo2.wav --trace ${WORK}/korvo2-rows.tsv --trace-channels ${WORK}/korvo2-channels.tsv
    ${KORVO2})
if(NOT status EQUAL 0 OR NOT err MATCHES "to the song's loop and 2 s past it")
  message(FATAL_ERROR "korvo2.mod to its loop: status ${status}, '${err}'")
endif()
check_held(korvo2-rows ${WORK}/korvo2-rows.tsv)
check_held(korvo2-channels ${WORK}/korvo2-channels.tsv)

# A trace into a missing folder, or onto a full disk, is named and fails the run.
foreach(trace ${WORK}/no-such-folder/rows.tsv /dev/full)
  run(${GUSPLAY} -o ${WORK}/traced.wav --seconds 1 --trace ${trace} ${WORK}/busy4.mod)
  if(NOT status EQUAL 1 OR NOT err MATCHES "cannot write ${trace}")
    message(FATAL_ERROR "a trace into ${trace}: status ${status}, '${err}'")
  endif()
endforeach()
