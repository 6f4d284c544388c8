# gusplay -o on a busy module of 4, 6 and 8 channels: each renders a WAV of
# the asked length that is not silent, and the same module traced twice gives
# the same traces. A missing file, a directory or a device gets the
# program's own message and DOS's error number.
#   cmake -DGUSPLAY=... -DMAKE_MODULE=... -DWORK=... -P CheckRenders.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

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

foreach(file ${WORK}/no-such.mod ${WORK} /dev/zero)
  run(${GUSPLAY} -o ${WORK}/none.wav ${file})
  if(NOT status EQUAL 2 OR NOT err MATCHES ": File or path not found!")
    message(FATAL_ERROR "${file} as a module: status ${status}, '${err}'")
  endif()
endforeach()
