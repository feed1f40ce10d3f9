# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the end-to-end tests and tools/screenshots.sh: a scratch folder,
# removed on exit together with every process the caller started, a private X
# server with a window manager and a tray host on it, and the program's
# folders, starts, windows and ends.
#
# Sourcing it sets $work (the scratch folder), the pids array (processes ended
# on exit; add every background process to it) and a fail function that
# prints the logs in $work; a caller may define its own fail after sourcing.

e2e_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work=$(mktemp -d)
pids=()

# Asks every process in pids to end, kills what is still there after a
# moment (a server killed outright leaves its lock file behind), and removes
# the scratch folder, made writable first since a test may have locked parts
# of it.
cleanup() {
  local pid deadline=$((SECONDS + 2))
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.05; done
    kill -9 "$pid" 2>/dev/null || true
  done
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Ends the test as failed, with the end of every log in the scratch folder.
fail() {
  echo "FAIL: $*" >&2
  if [[ -n "${xvfb_pid:-}" ]]; then
    # A program that could not open its display is told apart from one that
    # failed by itself: was the server still there, and its socket?
    local state="ended"
    kill -0 "$xvfb_pid" 2>/dev/null && state="running"
    echo "X server $DISPLAY (pid $xvfb_pid): $state; socket: $(ls -l "/tmp/.X11-unix/X${DISPLAY#:}" 2>&1)" >&2
  fi
  local log
  for log in "$work"/*.log; do
    [[ -e "$log" ]] || continue
    echo "--- $log" >&2
    tail -n 20 "$log" >&2
  done
  exit 1
}

# Starts Xvfb on a free display and exports DISPLAY (its pid in xvfb_pid).
# Another server starting at the same moment can take the number this one
# picked, so the display is tried before it is used, and a server that does
# not answer is replaced. The server never resets: by default it resets
# whenever its last client leaves, as the probe here does, and the program
# started next would connect in the middle of that reset.
start_xvfb() {
  local attempt number
  for attempt in 1 2 3; do
    exec 3<> <(:)
    Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    number=""
    read -r -t 10 number <&3 || true
    exec 3<&-
    # The answer must come from this server, not from another one that has
    # the number: this one is still running.
    if [[ -n "$number" ]] && DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1 &&
      kill -0 "${pids[-1]}" 2>/dev/null; then
      export DISPLAY=":$number"
      xvfb_pid=${pids[-1]}
      return 0
    fi
    kill "${pids[-1]}" 2>/dev/null || true
  done
  fail "Xvfb did not start"
}

# Starts openbox and waits until it has run its start-up command: it owns the
# display earlier, but a window mapped before its start-up is over is never
# shown (a tray host's panel stayed off the screen that way). An openbox that ends
# at once could not open the display: the server went away under it (seen
# once when tests started their servers at the same moment), so a new server
# is started and openbox tried again on it.
start_openbox() {
  local attempt deadline
  for attempt in 1 2 3; do
    rm -f "$work/openbox-ready"
    openbox --startup "touch '$work/openbox-ready'" >"$work/openbox.log" 2>&1 &
    pids+=($!)
    # Up to 30 s: a loaded machine running the sanitizer tree's tests two at
    # a time has taken over 10 s.
    deadline=$((SECONDS + 30))
    while ((SECONDS < deadline)) && kill -0 "${pids[-1]}" 2>/dev/null; do
      [[ -e "$work/openbox-ready" ]] && return 0
      sleep 0.05
    done
    kill -0 "${pids[-1]}" 2>/dev/null && break
    echo "openbox ended: $(tail -n 1 "$work/openbox.log"); trying a new X server" >&2
    start_xvfb
  done
  fail "openbox did not start: $(tail -n 5 "$work/openbox.log")"
}

# Starts the tray host trayer and waits for its panel on the screen.
start_trayer() {
  trayer --edge top --align right --widthtype request --height 32 >"$work/trayer.log" 2>&1 &
  pids+=($!)
  local deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    [[ -n "$(xdotool search --onlyvisible --class trayer 2>/dev/null)" ]] && return 0
    sleep 0.05
  done
  fail "trayer did not start: $(tail -n 5 "$work/trayer.log")"
}

# Lock files and sockets go to a runtime folder of the test's own, and the
# tray icon to the X11 tray host, never to a desktop's bus.
private_runtime() {
  export XDG_RUNTIME_DIR="$work/run"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent"
}

# The X server and window manager, a runtime folder of the test's own and Qt's
# accessibility on, for a test that reads the window over AT-SPI from inside
# a D-Bus session of its own (dbus-run-session).
start_accessible_desktop() {
  start_xvfb
  start_openbox
  export XDG_RUNTIME_DIR="$work/run"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# Makes $2 a program folder: the program $1 and its engine modules, with a
# catalogue of one empty group.
make_program_folder() {
  mkdir -p "$2"
  cp "$1" "$(dirname "$1")"/announcer-*.so "$2/"
  printf '[g]\n' >"$2/lumo.ini"
}

# Makes two clips in the folder $1/voice: tone.wav (1.5 s at 440 Hz) and
# long.wav (60 s at 330 Hz).
make_clips() {
  mkdir -p "$1/voice"
  sox -n -r 22050 -c 1 "$1/voice/tone.wav" synth 1.5 sine 440 2>/dev/null
  sox -n -r 22050 -c 1 "$1/voice/long.wav" synth 60 sine 330 2>/dev/null
}

# Starts the program at $1 in the background, from /, its output added to
# app.log; its PID in $started. Its locale is C, whatever the caller's: the
# window speaks the program's own Chinese.
start_program() {
  (cd / && LC_ALL=C.UTF-8 exec env -u LANGUAGE "$1") >>"$work/app.log" 2>&1 &
  started=$!
  pids+=("$started")
}

app_title="^朔岚播报台"
# The visible main window of process $1 (not its tray icon); empty when none.
shown() { xdotool search --all --onlyvisible --pid "$1" --name "$app_title" 2>/dev/null || true; }
# The visible main window of process $1, waiting up to 10 s for it; empty
# when none came.
window_of() {
  local w=""
  for _ in $(seq 1 200); do
    w=$(shown "$1" | head -n1)
    [[ -n "$w" ]] && break
    sleep 0.05
  done
  echo "$w"
}

# Waits up to 15 s for process $1 to end; its exit code in $code, or
# "running" when it did not end.
wait_end() {
  for _ in $(seq 1 300); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$1" 2>/dev/null; then
    code=running
    return
  fi
  wait "$1" && code=0 || code=$?
}

# Closes window $2 of process $1 as a window manager's close button does;
# the process must end, with code 0.
close_and_wait() {
  python3 "$e2e_dir/closewindow.py" "$2"
  wait_end "$1"
  [[ "$code" != running ]] || fail "the program did not end when its window closed"
  [[ "$code" == 0 ]] || fail "the program ended with code $code"
}

# Starts a private PulseAudio server whose default sink is the null sink
# "test", and points the programs started from now on at it (PULSE_SERVER).
# record_sink then records what the sink plays into $work/sink.raw (16-bit
# mono at 22050 Hz); heard_since and silent_since read it.
start_pulse() {
  local runtime="$work/pulse"
  mkdir -p -m 700 "$runtime/home"
  cat >"$runtime/server.pa" <<'PA'
load-module module-native-protocol-unix auth-anonymous=1
load-module module-null-sink sink_name=test norewinds=1
set-default-sink test
PA
  XDG_RUNTIME_DIR="$runtime" HOME="$runtime/home" pulseaudio --daemonize=no --exit-idle-time=-1 \
    -n -F "$runtime/server.pa" --log-target=stderr --log-level=error >"$work/pulse.log" 2>&1 &
  pids+=($!)
  export PULSE_SERVER="unix:$runtime/pulse/native"
  for _ in $(seq 1 100); do
    pactl info >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "pulseaudio did not start"
}

record_sink() {
  parec --raw --format=s16le --channels=1 --rate=22050 --latency-msec=20 --device=test.monitor \
    >"$work/sink.raw" 2>>"$work/pulse.log" &
  pids+=($!)
  for _ in $(seq 1 100); do
    [[ -s "$work/sink.raw" ]] && return 0
    sleep 0.05
  done
  fail "no samples came from the null sink"
}

# The size of the recording so far, a mark for heard_since and silent_since.
sink_mark() { stat -c %s "$work/sink.raw"; }

# Waits up to $2 seconds (default 15) for sound louder than a whisper in the
# recording after mark $1; fails the test when none came.
heard_since() {
  python3 - "$work/sink.raw" "$1" "${2:-15}" <<'PY' || fail "nothing was heard on the sink"
import array, os, sys, time
path, mark, limit = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
deadline = time.monotonic() + limit
while time.monotonic() < deadline:
    with open(path, "rb") as f:
        f.seek(mark - mark % 2)
        samples = array.array("h", f.read()[: (os.path.getsize(path) - mark) // 2 * 2])
    if samples and max(abs(s) for s in samples) > 1000:
        sys.exit(0)
    time.sleep(0.1)
sys.exit(1)
PY
}

# True when the recording holds at least $2 seconds after mark $1, and all of
# them quiet; waits for them to be recorded.
silent_since() {
  python3 - "$work/sink.raw" "$1" "$2" <<'PY'
import array, os, sys, time
path, mark, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
need = int(seconds * 22050) * 2
deadline = time.monotonic() + seconds + 10
while os.path.getsize(path) < mark + need and time.monotonic() < deadline:
    time.sleep(0.1)
with open(path, "rb") as f:
    f.seek(mark - mark % 2)
    samples = array.array("h", f.read(need))
sys.exit(0 if len(samples) * 2 >= need and max(map(abs, samples), default=0) <= 1000 else 1)
PY
}

# logged FOLDER PATTERN: waits up to 15 s for a line of the play log of the
# program folder FOLDER that matches PATTERN; fails the test when none came.
logged() {
  for _ in $(seq 1 150); do
    grep -q "$2" "$1"/log/playlog-*.txt 2>/dev/null && return 0
    sleep 0.1
  done
  fail "no line of the play log matches '$2': $(cat "$1"/log/playlog-*.txt 2>/dev/null)"
}
