#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The single-copy guard under pressure, with real processes of the program
# under their own Xvfb, a window manager and a tray host:
# - another process of the user opens 2,000 connections to the guard's socket
#   and holds them, while the program has the common limit of 1,024
#   descriptors: the program's descriptors stay few, a due entry still plays
#   and is logged, and a second start is still answered;
# - a runtime folder out of inodes (a tmpfs of its own, in a mount namespace
#   of the test's own): the first copy takes the lock in its program folder,
#   a second start there ends with code 0 and brings the first back, and
#   nothing is left in the folder once the first ends. Where no mount
#   namespace can be made, this part says so and is left out.
# Usage: test_guard_pressure.sh ANNOUNCER_BINARY
set -euo pipefail
binary="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# The whole test in a user and mount namespace of its own, where it may
# mount the full runtime folder.
if [[ -z "${ANNOUNCER_TEST_NAMESPACE:-}" ]] && unshare -rm true 2>/dev/null; then
  exec env ANNOUNCER_TEST_NAMESPACE=1 unshare -rm bash "${BASH_SOURCE[0]}" "$@"
fi
source "$here/xsession.sh"
full="$work/full"
trap 'umount "$full" 2>/dev/null || true; cleanup' EXIT
start_xvfb
private_runtime
start_openbox
start_trayer

# Starts the program at $1 with at most 1,024 descriptors; its PID in $started.
start_limited() {
  (cd / && ulimit -Sn 1024 && LC_ALL=C.UTF-8 exec "$1") >>"$work/app.log" 2>&1 &
  started=$!
  pids+=("$started")
}
descriptors() { ls "/proc/$1/fd" | wc -l; }
minimise_to_tray() {
  xdotool windowminimize "$2"
  for _ in $(seq 1 100); do
    [[ -z "$(shown "$1")" ]] && return 0
    sleep 0.05
  done
  fail "the window did not go to the tray ($3)"
}
# A second start in folder $1 ends with code 0 and brings window $3 of the
# running copy $2 back from the tray.
second_start_answered() {
  minimise_to_tray "$2" "$3" "$4"
  start_program "$1/announcer"
  wait_end "$started"
  [[ "$code" == 0 ]] || fail "the second start ended with '$code' ($4)"
  [[ -n "$(window_of "$2")" ]] || fail "the running window did not come back ($4)"
}

# --- 2,000 held connections
program="$work/程序"
make_program_folder "$binary" "$program"
mkdir "$program/voice"
sox -n -r 22050 -c 1 "$program/voice/tone.wav" synth 1 sine 440 2>/dev/null
printf '[欢迎语音]\n欢迎=.\\voice\\tone.wav\n' >"$program/lumo.ini"
start_limited "$program/announcer"
app=$started
window=$(window_of "$app")
[[ -n "$window" ]] || fail "no window appeared"
socket=$(ls "$XDG_RUNTIME_DIR"/*.socket)
sleep 1 # the engines load after the first paint
before=$(descriptors "$app")

python3 "$here/holdconnections.py" "$socket" 2000 >"$work/holder.log" 2>&1 &
holder=$!
pids+=("$holder")
for _ in $(seq 1 1200); do
  grep -q "^held" "$work/holder.log" && break
  sleep 0.05
done
grep -q "^held 2000$" "$work/holder.log" ||
  fail "the holder made no 2,000 connections: $(tail -n 2 "$work/holder.log")"
after=$(descriptors "$app")
((after <= before + 20)) || fail "the program holds $after descriptors, $before before"

# A due entry plays and is logged while the connections are held.
due=$(date -d "+3 seconds" +%H:%M:%S)
printf '[%s]\n261215:00000000=%s\n' "$due" "$program/voice/tone.wav" >"$program/timer.ini"
for _ in $(seq 1 200); do
  grep -qs "tone.wav" "$program"/log/playlog-*.txt && break
  sleep 0.05
done
grep -qs "tone.wav" "$program"/log/playlog-*.txt || fail "the due entry was not logged"
second_start_answered "$program" "$app" "$window" "2,000 held connections"
kill "$holder"
close_and_wait "$app" "$(window_of "$app")"

# --- a runtime folder out of inodes
if [[ -z "${ANNOUNCER_TEST_NAMESPACE:-}" ]]; then
  echo "no mount namespace here: the runtime folder out of inodes is left out"
  echo "1 passed, 0 failed"
  exit 0
fi
mkdir "$full"
mount -t tmpfs -o size=1m,nr_inodes=8,mode=700 none "$full"
n=0
while : >"$full/taken$n" 2>/dev/null; do n=$((n + 1)); done
export XDG_RUNTIME_DIR="$full"
folder="$work/一号机"
make_program_folder "$binary" "$folder"
start_program "$folder/announcer"
first=$started
w=$(window_of "$first")
[[ -n "$w" ]] || fail "no window appeared with a full runtime folder"
[[ -e "$folder/.announcer.lock" ]] || fail "no lock in the program folder"
second_start_answered "$folder" "$first" "$w" "runtime folder out of inodes"
kill -0 "$first" 2>/dev/null || fail "the first copy ended"
[[ "$(xdotool search --onlyvisible --name "$app_title" | wc -l)" == 1 ]] ||
  fail "more than one window runs on the folder"
close_and_wait "$first" "$(window_of "$first")"
leftover=$(find "$folder" -name '.announcer*')
[[ -z "$leftover" ]] || fail "left in the program folder: $leftover"
echo "1 passed, 0 failed"
