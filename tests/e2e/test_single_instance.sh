#!/usr/bin/env bash
# One running copy per program folder, with real processes of the program
# under their own Xvfb, a window manager and a tray host:
# - a second start in the folder ends with code 0 and brings the running
#   window back from the tray;
# - a copy in another folder runs on its own;
# - two copies started at the same instant: one runs, the other ends;
# - a copy killed with SIGKILL leaves nothing that keeps the next start out.
# Usage: test_single_instance.sh ANNOUNCER_BINARY
set -euo pipefail
binary="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  for log in "$work"/*.log; do echo "--- $log" >&2; tail -n 20 "$log" >&2; done
  exit 1
}

source "$here/xsession.sh"
start_xvfb
# The icon goes to the X11 tray host, never to a desktop's bus.
export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent"
# Lock files and sockets go to a runtime folder of the test's own.
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_openbox
start_trayer

make_folder() {
  mkdir -p "$1"
  cp "$binary" "$(dirname "$binary")"/announcer-*.so "$1/" # the program and its engine modules
  printf '[g]\n' >"$1/lumo.ini"
}
one="$work/一号机"
two="$work/二号机"
make_folder "$one"
make_folder "$two"
ln -s "$one" "$work/link"

# Starts the program at $1 in the background; its PID in $started.
start() {
  (cd / && LC_ALL=C.UTF-8 exec "$1") >>"$work/app.log" 2>&1 &
  started=$!
  pids+=("$started")
}
title="^朔岚播报台"
# The visible main window of process $1 (not its tray icon); empty when none.
shown() { xdotool search --all --onlyvisible --pid "$1" --name "$title" 2>/dev/null || true; }
# The visible main window of process $1, waiting for it; empty when none came.
window_of() {
  local w=""
  for _ in $(seq 1 200); do
    w=$(shown "$1" | head -n1)
    [[ -n "$w" ]] && break
    sleep 0.05
  done
  echo "$w"
}
# Waits for process $1 to end; its exit code in $code, or "running" after 15 s.
wait_end() {
  for _ in $(seq 1 300); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$1" 2>/dev/null; then code=running; return; fi
  wait "$1" && code=0 || code=$?
}
running() { kill -0 "$1" 2>/dev/null; }
windows() { xdotool search --onlyvisible --name "$title" 2>/dev/null | wc -l; }

# The first copy, hidden in the tray.
start "$one/announcer"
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
start "$work/link/announcer"
wait_end "$started"
[[ "$code" == 0 ]] || fail "the second start ended with '$code'"
[[ -n "$(window_of "$first")" ]] || fail "the running window did not come back"
[[ "$(xdotool getactivewindow)" == "$w" ]] || fail "the running window is not in front"
running "$first" || fail "the first copy ended"
[[ "$(windows)" == 1 ]] || fail "$(windows) windows instead of one"

# Another folder runs a copy of its own.
start "$two/announcer"
other=$started
[[ -n "$(window_of "$other")" ]] || fail "the copy in another folder showed no window"
[[ "$(windows)" == 2 ]] || fail "$(windows) windows instead of two"

# Killed outright: the lock file and the socket stay behind, and still the
# next start runs, and the one after it ends.
kill -9 "$first"
wait "$first" 2>/dev/null || true
[[ -n "$(ls "$XDG_RUNTIME_DIR")" ]] || fail "the killed copy left nothing to try this on"
start "$one/announcer"
revived=$started
[[ -n "$(window_of "$revived")" ]] || fail "no copy runs after the first was killed"
start "$one/announcer"
wait_end "$started"
[[ "$code" == 0 ]] || fail "a start after the revival ended with '$code'"
running "$revived" || fail "the revived copy ended"

# Two starts at the same instant in a fresh folder: one runs, one ends.
three="$work/三号机"
make_folder "$three"
start "$three/announcer" && a=$started
start "$three/announcer" && b=$started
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
  python3 "$here/closewindow.py" "$(window_of "$pid")"
  wait_end "$pid"
  [[ "$code" == 0 ]] || fail "a copy ended with '$code' when its window closed"
done
echo "1 passed, 0 failed"
