#!/usr/bin/env bash
# The video's encoder settings side by side: the show's frames as invite
# hands them to its encoder (bench/video_frames, 1440 x 1080 by default),
# encoded by ffmpeg with each setting on this machine's cores; for each, the
# size, the speed against real time, and SSIM and PSNR against the frames
# before encoding. Then invite itself making its video.
#   bench/video_bench.sh BUILD [WORK] [SETTINGS...]
# A setting is ffmpeg's encoder options, such as "libx264 -preset veryfast -crf 20".
set -euo pipefail
build=${1:?usage: video_bench.sh BUILD [WORK] [SETTINGS...]}
work=${2:-/tmp/video_bench}
shift $(($# < 2 ? $# : 2))
keys="8:Right 10:Right 14:Escape"
settings=("$@")
if [ ${#settings[@]} -eq 0 ]; then
  settings=(
    "libx264 -preset ultrafast -crf 18"
    "libx264 -preset superfast -crf 18"
    "libx264 -preset superfast -tune animation -crf 20"
    "libx264 -preset veryfast -tune animation -crf 20"
    "libx264 -preset superfast -tune animation -crf 23"
    "libx264 -preset veryfast -tune animation -crf 23"
    "libx264 -preset veryfast -crf 23"
    "libx264 -preset faster -tune animation -crf 23"
    "libvpx-vp9 -deadline realtime -cpu-used 8 -row-mt 1 -tile-columns 2 -crf 32 -b:v 0"
    "libvpx-vp9 -deadline realtime -cpu-used 8 -row-mt 1 -tile-columns 2 -crf 40 -b:v 0"
  )
fi
mkdir -p "$work"
frames=$work/frames.y4m
"$build/bench/video_frames" --keys "$keys" > "$frames"
# Each frame is "FRAME\n" and its three planes, after a header line.
header=$(head -n 1 "$frames" | wc -c)
count=$((($(stat -c %s "$frames") - header) / (6 + 1440 * 1080 * 3 / 2)))
seconds=$(echo "$count * 359200 / 25175000" | bc -l)
printf "%d frames, %.2f s of show at 1440 x 1080\n\n" "$count" "$seconds"
printf "%-82s %7s %8s %8s %7s %8s %7s\n" setting "MB" "Mbit/s" "x real" "CPU s" "SSIM" "PSNR"
for setting in "${settings[@]}"; do
  read -r codec options <<< "$setting"
  out=$work/out.nut  # NUT keeps each frame's exact time, so the comparison pairs the right frames
  # shellcheck disable=SC2086 # the options are words
  /usr/bin/time -o "$work/time" -f "%e %U %S" ffmpeg -v error -y -i "$frames" -c:v "$codec" $options -an "$out"
  read -r wall user system < <(tail -n 1 "$work/time")
  bytes=$(stat -c %s "$out")
  quality=$(ffmpeg -i "$out" -i "$frames" -lavfi "[0:v][1:v]ssim;[0:v][1:v]psnr" -f null - 2>&1 || true)
  ssim=$(grep -o 'SSIM.*All:[0-9.]*' <<< "$quality" | grep -o 'All:[0-9.]*' | cut -d: -f2)
  psnr=$(grep -o 'PSNR.*average:[0-9.inf]*' <<< "$quality" | grep -o 'average:[0-9.inf]*' | cut -d: -f2)
  printf "%-82s %7.1f %8.2f %8.2f %7.1f %8.5f %7s\n" "$setting" "$(echo "$bytes / 1000000" | bc -l)" \
    "$(echo "$bytes * 8 / $seconds / 1000000" | bc -l)" "$(echo "$seconds / $wall" | bc -l)" \
    "$(echo "$user + $system" | bc -l)" "$ssim" "$psnr"
done
rm -f "$frames" "$work/out.nut"

echo
echo "invite --headless --video (the show, the end screen held 3 s), wall and CPU seconds:"
for video in show.mp4 show.webm; do
  /usr/bin/time -o "$work/time" -f "%e %U %S" "$build/invite" --headless --video "$work/$video" --keys "$keys" > /dev/null
  read -r wall user system < "$work/time"
  printf "  %-10s %6.1f MB  wall %6.2f s  CPU %6.2f s  (%.2f x real time for %.1f s)\n" "$video" \
    "$(echo "$(stat -c %s "$work/$video") / 1000000" | bc -l)" "$wall" "$(echo "$user + $system" | bc -l)" \
    "$(echo "($seconds + 3) / $wall" | bc -l)" "$(echo "$seconds + 3" | bc -l)"
done
