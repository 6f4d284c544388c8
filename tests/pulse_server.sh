# Sourced by the window's tests. The processes a test starts go into `pids`
# and are killed when it exits, however it exits: nothing is left running.
# start_pulse_server starts a PulseAudio daemon of the test's own: a null sink
# (a desktop without speakers), reached through a socket in WORK, so that SDL
# plays through its real PulseAudio backend.
#   start_pulse_server WORK   (returns 1 if the server did not answer in 5 s)
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done; }
trap cleanup EXIT

start_pulse_server() {
  local work=$1
  cat > "$work/default.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$work/native
load-module module-null-sink sink_name=nowhere
set-default-sink nowhere
PA
  HOME=$work XDG_RUNTIME_DIR=$work pulseaudio -n -F "$work/default.pa" --daemonize=no --exit-idle-time=-1 \
    --disallow-exit --log-target=file:"$work/pulse.log" > /dev/null 2>&1 &
  pids+=($!)
  export PULSE_SERVER=unix:$work/native SDL_AUDIODRIVER=pulseaudio
  for _ in $(seq 50); do pactl info > /dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}
