#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One running copy per program folder, with real processes of the program
# under their own Xvfb, a window manager and a tray host:
# - a second start in the folder ends with code 0 and brings the running
#   window back from the tray;
# - a copy in another folder runs on its own;
# - two copies started at the same instant: one runs, the other ends;
# - a copy killed with SIGKILL leaves nothing that keeps the next start out;
# - beside a copy that does not answer (stopped), a start says so on standard
#   error and in a box, and ends with code 1 once the box is closed.
# Usage: test_single_instance.sh ANNOUNCER_BINARY
set -euo pipefail
binary="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xsession.sh"
start_xvfb
private_runtime
start_openbox
start_trayer

one="$work/一号机"
two="$work/二号机"
make_program_folder "$binary" "$one"
make_program_folder "$binary" "$two"
ln -s "$one" "$work/link"

running() { kill -0 "$1" 2>/dev/null; }
windows() { xdotool search --onlyvisible --name "$app_title" 2>/dev/null | wc -l; }

# The first copy, hidden in the tray.
start_program "$one/announcer"
first=$started
w=$(window_of "$first")
[[ -n "$w" ]] || fail "the first copy showed no window"
# Its icon in the tray: a second visible window of the process.
for _ in $(seq 1 200); do
  (($(xdotool search --onlyvisible --pid "$first" 2>/dev/null | wc -l) >= 2)) && break
  sleep 0.05
done
xdotool windowminimize "$w"
for _ in $(seq 1 100); do
  [[ -z "$(shown "$first")" ]] && break
  sleep 0.05
done
[[ -z "$(shown "$first")" ]] || fail "the first copy did not go to the tray"
# What is left of it on the screen is its icon in the tray.
[[ -n "$(xdotool search --onlyvisible --pid "$first" 2>/dev/null)" ]] ||
  fail "the first copy has no tray icon"

# A second start in the same folder, through a link to it: ends with 0, and
# the first window is back and active.
start_program "$work/link/announcer"
wait_end "$started"
[[ "$code" == 0 ]] || fail "the second start ended with '$code'"
[[ -n "$(window_of "$first")" ]] || fail "the running window did not come back"
[[ "$(xdotool getactivewindow)" == "$w" ]] || fail "the running window is not in front"
running "$first" || fail "the first copy ended"
[[ "$(windows)" == 1 ]] || fail "$(windows) windows instead of one"

# Another folder runs a copy of its own.
start_program "$two/announcer"
other=$started
[[ -n "$(window_of "$other")" ]] || fail "the copy in another folder showed no window"
[[ "$(windows)" == 2 ]] || fail "$(windows) windows instead of two"

# Killed outright: the lock file and the socket stay behind, and still the
# next start runs, and the one after it ends.
kill -9 "$first"
wait "$first" 2>/dev/null || true
[[ -n "$(ls "$XDG_RUNTIME_DIR")" ]] || fail "the killed copy left nothing to try this on"
start_program "$one/announcer"
revived=$started
[[ -n "$(window_of "$revived")" ]] || fail "no copy runs after the first was killed"
start_program "$one/announcer"
wait_end "$started"
[[ "$code" == 0 ]] || fail "a start after the revival ended with '$code'"
running "$revived" || fail "the revived copy ended"

# A copy that does not answer: the start waits 10 s for it, then says so.
kill -STOP "$revived"
start_program "$one/announcer"
hung=$started
box=""
for _ in $(seq 1 400); do
  box=$(xdotool search --all --onlyvisible --pid "$hung" --name "$app_title" 2>/dev/null | head -n1 || true)
  [[ -n "$box" ]] && break
  sleep 0.05
done
[[ -n "$box" ]] || fail "a start beside a copy that does not answer showed no box"
[[ "$(xdotool getwindowname "$box")" == "朔岚播报台" ]] ||
  fail "the box is titled '$(xdotool getwindowname "$box")'"
grep -q "朔岚播报台已在数据文件夹 $one/ 中运行，但没有响应" "$work/app.log" ||
  fail "standard error does not say that the running copy does not answer"
python3 "$e2e_dir/closewindow.py" "$box"
wait_end "$hung"
[[ "$code" == 1 ]] || fail "the start beside a copy that does not answer ended with '$code'"
kill -CONT "$revived"

# Two starts at the same instant in a fresh folder: one runs, one ends.
three="$work/三号机"
make_program_folder "$binary" "$three"
start_program "$three/announcer" && a=$started
start_program "$three/announcer" && b=$started
for _ in $(seq 1 300); do
  ! running "$a" || ! running "$b" && break
  sleep 0.05
done
sleep 1 # time for the other to end too, if it wrongly would
ended=0
for pid in "$a" "$b"; do running "$pid" || ended=$((ended + 1)); done
[[ "$ended" == 1 ]] || fail "$ended of two simultaneous starts ended"
for pid in "$a" "$b"; do
  if ! running "$pid"; then
    wait_end "$pid"
    [[ "$code" == 0 ]] || fail "the simultaneous start that ended ended with '$code'"
  fi
done
[[ "$(windows)" == 3 ]] || fail "$(windows) windows instead of three"

# Closing each window ends its copy with code 0.
for pid in "$revived" "$other" "$a" "$b"; do
  running "$pid" || continue
  close_and_wait "$pid" "$(window_of "$pid")"
done
echo "1 passed, 0 failed"
