#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader finds in the real program, read over AT-SPI (a D-Bus
# session of the test's own with the accessibility bus, under its own Xvfb):
# the voice list, the schedule list, the time picker, the speech memo and the
# play log's list carry their names, the captions of their pages or labels.
# Usage: test_accessible_names.sh ANNOUNCER_BINARY
set -euo pipefail
binary="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [[ -z "${ANNOUNCER_TEST_SESSION:-}" ]]; then
  exec env ANNOUNCER_TEST_SESSION=1 dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@"
fi
source "$here/xsession.sh"
start_accessible_desktop

program="$work/程序"
make_program_folder "$binary" "$program"
printf '[欢迎语音]\n欢迎=.\\voice\\tone.wav\n' >"$program/lumo.ini"
start_program "$program/announcer"
app_pid=$started
window=$(window_of "$app_pid")
[[ -n "$window" ]] || fail "no window appeared"
# The play log, from its key.
xdotool windowactivate --sync "$window" key ctrl+l
for _ in $(seq 1 200); do
  xdotool search --onlyvisible --name "^播报记录$" >/dev/null 2>&1 && break
  sleep 0.05
done

tree="$work/tree.txt"
/usr/bin/python3 "$here/accessibletree.py" announcer 30 >"$tree" 2>"$work/tree.log" ||
  fail "the accessibility tree could not be read: $(tail -n 3 "$work/tree.log")"
expect() {
  grep -qxF "$1	$2" "$tree" || fail "no $1 named '$2'; found: $(grep -E "^$1	" "$tree" | tr '\n' ';')"
}
expect list "即时播报(双击播报)"
expect tree "定时设置"
expect "spin box" "定时时间（精确到秒）"
expect text "在这输入想要说的话"
expect table "播报记录"

close_and_wait "$app_pid" "$window"
echo "1 passed, 0 failed"
