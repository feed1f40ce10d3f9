#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program when its sound output fails, under its own Xvfb:
#   1. an ALSA device (no sound server) that stops taking samples in the
#      middle of a scheduled clip: the next entry plays whole on it, and
#      the program ends within 2 s of its window closing;
#   2. the same device stalled while the window closes: the program ends
#      within 2 s all the same;
#   3. a sound server that comes up after the program: the next entry is
#      heard on it.
# Usage: test_sound_faults.sh ANNOUNCER_BINARY PACED_PCM_MODULE
set -euo pipefail
binary="$1"
paced="$(realpath "$2")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xsession.sh"
start_xvfb
private_runtime

program="$work/程序"
make_program_folder "$binary" "$program"
mkdir "$program/voice"
sox -n -r 22050 -c 1 "$program/voice/long.wav" synth 3 sine 440 vol 0.5 2>/dev/null
sox -n -r 22050 -c 1 "$program/voice/short.wav" synth 1 sine 880 vol 0.5 2>/dev/null
export XDG_CONFIG_HOME="$work/config"

# No sound server; ALSA's default is a device that records what it is given
# and stalls half a second into the first clip of a process.
cat >"$work/asound.conf" <<ALSA
pcm_type.paced { lib "$paced" }
pcm.stall { type file slave.pcm { type paced stall_at 11025 } format raw truncate false file "$work/heard.raw" }
pcm.!default { type plug slave { pcm "stall" format S16_LE } }
ALSA
echo "autospawn = no" >"$work/client.conf"
export ALSA_CONFIG_PATH="$work/asound.conf"
export PULSE_CLIENTCONFIG="$work/client.conf"
export PULSE_SERVER="unix:$work/pulse/native"

# Entries at the given offsets from now (seconds), with the given clips.
schedule() {
  local text="" offset clip
  while (($#)); do
    offset=$1 clip=$2
    shift 2
    text+="[$(date -d "+$offset seconds" +%H:%M:%S)]"$'\n'"261215:0000000$offset=$program/voice/$clip"$'\n'
  done
  printf '%s' "$text" >"$program/timer.ini"
}
start() {
  start_program "$program/announcer"
  app_pid=$started
  window=$(window_of "$app_pid")
  [[ -n "$window" ]] || fail "no window appeared"
}
# Closes the window; the program must end within 2 s.
close_within_2s() {
  python3 "$here/closewindow.py" "$window"
  local deadline=$(($(date +%s%N) / 1000000 + 2000))
  while kill -0 "$app_pid" 2>/dev/null && (($(date +%s%N) / 1000000 < deadline)); do
    sleep 0.02
  done
  kill -0 "$app_pid" 2>/dev/null && fail "the program was still running 2 s after its window closed ($1)"
  wait "$app_pid" || fail "the program ended with code $? ($1)"
}
# The loudest tenth of a second of a raw 16-bit mono recording at 22050 Hz (RMS).
loudest() {
  python3 - "$1" <<'PY'
import array, math, sys
a = array.array("h")
data = open(sys.argv[1], "rb").read()
a.frombytes(data[: len(data) // 2 * 2])
w = 2205
print(max([int(math.sqrt(sum(x * x for x in a[i:i + w]) / w)) for i in range(0, len(a) - w + 1, w)] or [0]))
PY
}
# The device's recordings that hold sound, oldest first.
recordings() { for f in "$work"/heard.raw*; do [[ -s "$f" ]] && echo "$f"; done; true; }

# 1. The first clip stalls; the second, a second after the first ended,
# opens the device again and is recorded whole.
schedule 3 long.wav 7 short.wav
start
for _ in $(seq 1 240); do
  (($(recordings | wc -l) >= 2)) && break
  sleep 0.05
done
sleep 1.5
mapfile -t heard < <(recordings)
((${#heard[@]} == 2)) || fail "expected the stalled clip and the next one, got: ${heard[*]}"
bytes=$(stat -c %s "${heard[1]}")
((bytes >= 22050 * 2 * 9 / 10)) || fail "the clip after the stall was cut: $bytes bytes"
((bytes <= 22050 * 2 * 12 / 10)) || fail "the device was given more than the clip: $bytes bytes"
(($(loudest "${heard[1]}") > 5000)) || fail "the clip after the stall is silent"
close_within_2s "after a stall"

# 2. A new process stalls on the first clip; the window closes while the
# device stands still.
rm -f "$work"/heard.raw*
schedule 3 long.wav
start
for _ in $(seq 1 200); do
  [[ -n "$(recordings)" ]] && break
  sleep 0.05
done
[[ -n "$(recordings)" ]] || fail "the clip did not reach the device"
sleep 0.8 # stalled after half a second, and not yet found out
close_within_2s "while the device stood still"

# 3. No sound server and no device when the program starts; a server comes
# up, and the next entry is heard on it.
printf '' >"$work/asound.conf"
schedule 4 short.wav 9 short.wav
start
mkdir -p -m 700 "$work/pulse"
cat >"$work/server.pa" <<'PA'
load-module module-native-protocol-unix auth-anonymous=1
load-module module-null-sink sink_name=test
set-default-sink test
PA
sleep 5 # the first entry played to no output
(HOME="$work" XDG_RUNTIME_DIR="$work" exec pulseaudio --daemonize=no --exit-idle-time=-1 -n \
  -F "$work/server.pa" --log-target=stderr --log-level=error) >"$work/pulse.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.05
done
pactl info >/dev/null 2>&1 || fail "the sound server did not start"
parec --raw --format=s16le --channels=1 --rate=22050 --device=test.monitor >"$work/server.raw" &
pids+=($!)
sleep 5.5 # the second entry's second and its clip
kill "${pids[-1]}"
(($(loudest "$work/server.raw") > 5000)) || fail "the entry after the server came up was not heard"
close_within_2s "with a sound server"
echo "3 passed, 0 failed"
