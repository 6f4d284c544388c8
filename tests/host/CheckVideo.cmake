# invite --video: ffprobe reads H.264 and AAC tagged BT.709 at the VGA's
# 70.086 frames a second, as long as the show (Escape at 14 s, the fade-out)
# and the end screen held 3 s after it; with --video-fps 60 the same length
# at 60 frames a second; and VP9 and Opus in a .webm.
#   cmake -DINVITE=... -DWORK=... -P CheckVideo.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
find_program(FFPROBE ffprobe)
if(NOT FFPROBE)
  message(FATAL_ERROR "ffprobe is missing: make setup installs ffmpeg")
endif()

function(check_video name size rate expected)
  execute_process(COMMAND ${INVITE} --headless --video ${WORK}/${name} --video-size ${size} ${rate}
                          --keys "8:Right 10:+RShift 12:-RShift 14:Escape"
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "invite --video ${name}: status ${status}: ${err}")
  endif()
  execute_process(COMMAND ${FFPROBE} -v error
                          -show_entries stream=codec_name,avg_frame_rate,color_space,color_range:format=duration
                          -of default=noprint_wrappers=1 ${WORK}/${name}
                  OUTPUT_VARIABLE probe)
  foreach(word ${expected})
    string(FIND "${probe}" "${word}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "ffprobe does not say ${word} of ${name}:\n${probe}")
    endif()
  endforeach()
  string(REGEX MATCH "duration=([0-9.]+)" match "${probe}")
  if(CMAKE_MATCH_1 LESS 17.6 OR CMAKE_MATCH_1 GREATER 18.2)
    message(FATAL_ERROR "${name} lasts ${CMAKE_MATCH_1} s, not the 14.9 s show and 3 s held")
  endif()
endfunction()

check_video(show.mp4 960x720 ""
            "codec_name=h264;codec_name=aac;avg_frame_rate=125875/1796;color_space=bt709;color_range=tv")
check_video(sixty.mp4 960x720 "--video-fps;60" "codec_name=h264;avg_frame_rate=60/1")
check_video(show.webm 480x360 "" "codec_name=vp9;codec_name=opus;color_space=smpte170m;color_range=tv")
