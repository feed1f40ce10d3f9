#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pasting into the real program under its own Xvfb, from a clipboard and a
# primary selection whose owner (another process) offers no format, and from
# an empty clipboard: ctrl+V, shift+Insert and a middle click into each text
# input leave the program running, and it ends with code 0 when its window
# closes.
# Usage: test_paste.sh ANNOUNCER_BINARY
set -euo pipefail
binary="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xsession.sh"
start_xvfb
private_runtime

program="$work/程序"
make_program_folder "$binary" "$program"
start_program "$program/announcer"
app_pid=$started
window=$(window_of "$app_pid")
[[ -n "$window" ]] || fail "no window appeared"

# Positions within the window (96 dpi layout): the tabs, and the middle of
# each text input on its page.
# Input to a program that has ended fails; the check after it says so.
click() { xdotool mousemove --window "$window" "$1" "$2" click "${3:-1}" 2>/dev/null || true; }
key() { xdotool key "$1" 2>/dev/null || true; }
paste_everywhere() {
  local input
  for input in "177 16 499 208 lbledt2" "177 16 450 152 dtp1" "340 16 340 162 mmo1"; do
    read -r tab_x tab_y x y name <<<"$input"
    click "$tab_x" "$tab_y"
    sleep 0.2
    click "$x" "$y"
    key ctrl+v
    key shift+Insert
    click "$x" "$y" 2
    sleep 0.3
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended on a paste into $name ($1)"
  done
}

# An owner that offers no format at all.
python3 "$here/emptyselection.py" >"$work/selection.log" 2>&1 &
owner=$!
pids+=("$owner")
for _ in $(seq 1 100); do
  grep -q ready "$work/selection.log" && break
  sleep 0.05
done
grep -q ready "$work/selection.log" || fail "the selection owner did not start"
paste_everywhere "no format"

# No owner: an empty clipboard and selection.
kill "$owner"
wait "$owner" 2>/dev/null || true
paste_everywhere "empty"

close_and_wait "$app_pid" "$window"
echo "1 passed, 0 failed"
