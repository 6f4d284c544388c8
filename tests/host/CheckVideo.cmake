# invite --video: ffprobe reads H.264 and AAC at the VGA's 70.086 frames a
# second, as long as the show (Escape at 14 s, the fade-out) and the end
# screen held 3 s after it.
#   cmake -DINVITE=... -DWORK=... -P CheckVideo.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
find_program(FFPROBE ffprobe)
if(NOT FFPROBE)
  message(FATAL_ERROR "ffprobe is missing: make setup installs ffmpeg")
endif()
execute_process(COMMAND ${INVITE} --headless --video ${WORK}/show.mp4 --video-size 480x360
                        --keys "8:Right 10:+RShift 12:-RShift 14:Escape"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "invite --video: status ${status}: ${err}")
endif()
execute_process(COMMAND ${FFPROBE} -v error -show_entries stream=codec_name,avg_frame_rate:format=duration
                        -of default=noprint_wrappers=1 ${WORK}/show.mp4
                OUTPUT_VARIABLE probe)
foreach(expected "codec_name=h264" "codec_name=aac" "avg_frame_rate=125875/1796")
  string(FIND "${probe}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "ffprobe does not say ${expected}:\n${probe}")
  endif()
endforeach()
string(REGEX MATCH "duration=([0-9.]+)" match "${probe}")
if(CMAKE_MATCH_1 LESS 17.6 OR CMAKE_MATCH_1 GREATER 18.2)
  message(FATAL_ERROR "a video of ${CMAKE_MATCH_1} s, not the 14.9 s show and 3 s held")
endif()
