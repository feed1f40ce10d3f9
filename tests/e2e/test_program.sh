#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a program folder of its own, under its own Xvfb: it
# starts with the window titled and centred, lists the catalogue, shows the
# schedule, plays a scheduled entry when its second comes (the player shows
# its name) and never opens a FIFO named in either, and ends with exit code 0
# when the window is closed.
# Usage: test_program.sh ANNOUNCER_BINARY
set -euo pipefail
binary="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xsession.sh"
start_xvfb

program="$work/程序"
make_program_folder "$binary" "$program"
mkdir "$program/voice"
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
pids+=("$app_pid")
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

close_and_wait "$app_pid" "$window"
echo "1 passed, 0 failed"
