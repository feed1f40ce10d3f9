#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program with its engine modules cut short, as an interrupted copy
# or update leaves them, under its own Xvfb with a window manager: it starts
# and stays up (the dynamic loader would die of SIGBUS on such a file), the
# log names each damaged file and what is wrong with it, and 试听 shows the
# error box (its text, the speech proxy's error, is the engine loader test's
# to check). The box and the window then close as usual.
# Usage: test_damaged_module.sh ANNOUNCER_BINARY
set -euo pipefail
binary="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xsession.sh"
start_xvfb
start_openbox
private_runtime

program="$work/程序"
make_program_folder "$binary" "$program"
# Each module ends in the middle of its code: half of its second loadable
# segment is there.
for module in "$program"/announcer-*.so; do
  size=$(python3 - "$module" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read(1 << 16)
phoff, = struct.unpack_from("<Q", data, 0x20)
phnum, = struct.unpack_from("<H", data, 0x38)
loads = [struct.unpack_from("<IIQQQQ", data, phoff + 56 * i) for i in range(phnum)]
loads = [l for l in loads if l[0] == 1 and l[5] > 0]
print(loads[1][2] + loads[1][5] // 2)
PY
  )
  truncate -s "$size" "$module"
done

export QT_LOGGING_RULES="announcer.speech.info=true;announcer.media.info=true"
start_program "$program/announcer"
app_pid=$started
window=$(window_of "$app_pid")
[[ -n "$window" ]] || fail "no window appeared"
# The modules are looked at after the first paint.
for _ in $(seq 1 100); do
  grep -q "No speech engine" "$work/app.log" && break
  sleep 0.05
done
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
for module in announcer-espeak.so announcer-sound.so announcer-mpv.so; do
  grep -q "模块文件“$program/$module”已损坏：文件不完整" "$work/app.log" ||
    fail "the log does not name $module as damaged"
done

# The speech tab, then 试听: the error box.
xdotool mousemove --window "$window" 340 16 click 1
sleep 0.3
xdotool mousemove --window "$window" 508 291 click 1
box=""
for _ in $(seq 1 100); do
  box=$(xdotool search --onlyvisible --pid "$app_pid" --name "^朔岚播报台" 2>/dev/null |
    grep -v "^$window\$" | head -n1 || true)
  [[ -n "$box" ]] && break
  sleep 0.05
done
[[ -n "$box" ]] || fail "no box came for 试听"
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
sleep 0.3
kill -0 "$app_pid" 2>/dev/null || fail "the program ended after the box"

close_and_wait "$app_pid" "$window"
echo "1 passed, 0 failed"
