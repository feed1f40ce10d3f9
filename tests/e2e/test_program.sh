#!/usr/bin/env bash
# The real program on a program folder of its own, under its own Xvfb: it
# starts with the window titled and centred, lists the catalogue, shows the
# schedule, plays a scheduled entry when its second comes (the player shows
# its name) and never opens a FIFO named in either, and ends with exit code 0
# when the window is closed.
# Usage: test_program.sh ANNOUNCER_BINARY
set -euo pipefail
binary="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A free display, chosen by the server itself.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 display <&3 || fail "Xvfb did not start"
export DISPLAY=":$display"

program="$work/程序"
mkdir -p "$program/voice"
cp "$binary" "$(dirname "$binary")"/announcer-*.so "$program/" # the program and its engine modules
sox -n -r 22050 -c 1 "$program/voice/tone.wav" synth 3 sine 440 2>/dev/null
# A FIFO named like a clip, in a catalogued folder and in the schedule. The
# test holds it open at both ends, so a reader would wait for data forever and
# be seen among the program's open files.
mkfifo "$program/voice/fifo.wav"
exec 4<>"$program/voice/fifo.wav"
ln -s /dev/zero "$program/voice/zero.wav"
printf '[欢迎语音]\n欢迎=.\\voice\\tone.wav\n[目录]\n全部=.\\voice\\\n' >"$program/lumo.ini"
# A device and the FIFO (the last, so nothing replaces it within its second)
# LEAD seconds from now, the clip a second later. The clock reads the file at
# every second it plays: the schedule the program starts with lies ten
# minutes ahead, and once the window is there it is written again three
# seconds ahead, so a slow start (the sanitizer build) misses nothing.
write_schedule() {
  local lead="$1" fifo_due due
  fifo_due=$(date -d "+$lead seconds" +%H:%M:%S)
  due=$(date -d "+$((lead + 1)) seconds" +%H:%M:%S)
  printf '[%s]\n261215:00000000=/dev/zero\n261215:00000001=%s\n[%s]\n261215:00000002=%s\n' \
    "$fifo_due" "$program/voice/fifo.wav" "$due" "$program/voice/tone.wav" >"$program/timer.ini"
}
write_schedule 600

(cd / && LC_ALL=C.UTF-8 exec "$program/announcer" 4<&-) >"$work/app.log" 2>&1 &
app_pid=$!
window=""
for _ in $(seq 1 600); do
  window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n1 || true)
  [[ -n "$window" ]] && break
  sleep 0.05
done
[[ -n "$window" ]] || fail "no window appeared"
write_schedule 3
title=$(xdotool getwindowname "$window")
[[ "$title" == "朔岚播报台 V1.1.0.1015" ]] || fail "window title is '$title'"
eval "$(xdotool getwindowgeometry --shell "$window")"
((X + WIDTH / 2 > 600 && X + WIDTH / 2 < 680)) || fail "window not centred: x=$X width=$WIDTH"

# Nothing plays before the entry's second; then the player opens its file.
opened() { ls -l "/proc/$app_pid/fd" 2>/dev/null | grep -q "voice/${1:-tone.wav}"; }
opened && fail "a file was open before its time"
for _ in $(seq 1 200); do
  opened && break
  opened fifo.wav && fail "the FIFO was opened"
  sleep 0.05
done
opened || fail "the scheduled entry did not play"
opened fifo.wav && fail "the FIFO was opened"

python3 "$here/closewindow.py" "$window"
for _ in $(seq 1 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.05
done
if kill -0 "$app_pid" 2>/dev/null; then fail "the program did not end when its window closed"; fi
wait "$app_pid" && code=0 || code=$?
app_pid=""
[[ "$code" -eq 0 ]] || { cat "$work/app.log" >&2; fail "exit code $code"; }
echo "1 passed, 0 failed"
