#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window is never lost while it waits on a box: the real program under
# its own Xvfb, a window manager and a tray host, with the file dialog of
# 浏览选择 open (a box modal to the window):
# - minimised with the dialog, a press on the tray icon brings back both;
# - minimised with the dialog, a second start brings back both;
# - covered by another program's window, a press on the icon brings both in
#   front.
# Each time the dialog is mapped, above every other window, focused, and
# answers Esc; the window then answers clicks again (the next round opens the
# dialog anew), and in the end it closes with code 0.
# Usage: test_window_back.sh ANNOUNCER_BINARY
set -euo pipefail
binary="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xsession.sh"
start_xvfb
private_runtime
start_openbox
start_trayer

program="$work/程序"
make_program_folder "$binary" "$program"
mkdir -p "$program/tool"
start_program "$program/announcer"
app_pid=$started
window=$(window_of "$app_pid")
[[ -n "$window" ]] || fail "no window appeared"

mapped() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
# Waits up to 10 s for the command "$@" to succeed; a state read by a
# command substitution is passed in single quotes to eval, so that it is read
# again at every try.
wait_for() {
  for _ in $(seq 1 200); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}
# The program's visible windows other than its main window and its icon:
# its dialog, one id a line.
dialogs() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
    [[ "$w" == "$window" || "$w" == "$icon" ]] && continue
    echo "$w"
  done
}
# The X window that shows the program's icon inside the tray host.
tray_icon() {
  local w x
  for w in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
    [[ "$w" == "$window" ]] && continue
    x=$(xwininfo -id "$w" | awk '/Absolute upper-left X/ {print $4}')
    ((x > 0)) && [[ "$(xwininfo -id "$w" | awk '/Absolute upper-left Y/ {print $4}')" -lt 40 ]] &&
      echo "$w" && return
  done
}
# The topmost window the window manager manages, the tray host (a dock) aside.
topmost() {
  local id
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g' | tr ' ' '\n' | tac); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q DOCK && continue
    echo $((id))
    return
  done
}
press_icon() {
  sleep 0.6 # apart from the press before: no double-click
  eval "$(xdotool getwindowgeometry --shell "$icon")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
}

wait_for eval '[[ -n "$(tray_icon)" ]]' || fail "no tray icon"
icon=$(tray_icon)

# Opens 浏览选择's dialog from the schedule's page; its window in $dialog,
# shown and focused by the window manager. The program takes the two clicks
# in order: the page is switched before the second one reaches the button.
open_dialog() {
  xdotool mousemove --window "$window" 170 18 click 1
  xdotool mousemove --window "$window" 623 211 click 1
  wait_for eval '[[ -n "$(dialogs)" ]]' || fail "浏览选择 opened no dialog ($1)"
  dialog=$(dialogs | head -n1)
  wait_for mapped "$dialog" || fail "the dialog is not shown ($1)"
  wait_for eval '[[ "$(xdotool getactivewindow)" == "$dialog" ]]' ||
    fail "the new dialog has not the focus ($1)"
}
minimise() {
  xdotool windowminimize "$window"
  wait_for eval '! mapped "$window" && ! mapped "$dialog"' ||
    fail "the window and its dialog did not go away ($1)"
  [[ -z "$(shown "$app_pid")" ]] || fail "the window is still shown ($1)"
}
# The dialog and the window are back, the dialog in front and focused; Esc
# closes it and gives the window the focus.
back_and_answering() {
  wait_for mapped "$window" || fail "the window did not come back ($1)"
  wait_for mapped "$dialog" || fail "the dialog did not come back ($1)"
  wait_for eval '[[ "$(topmost)" == "$dialog" ]]' ||
    fail "the dialog is not in front ($1): $(topmost) is"
  wait_for eval '[[ "$(xdotool getactivewindow)" == "$dialog" ]]' ||
    fail "the dialog has not the focus ($1)"
  xdotool key Escape
  wait_for eval '[[ -z "$(dialogs)" ]]' || fail "the dialog did not answer Esc ($1)"
  wait_for eval '[[ "$(xdotool getactivewindow)" == "$window" ]]' ||
    fail "the window has not the focus after its dialog ($1)"
}

open_dialog "tray"
minimise "tray"
press_icon
back_and_answering "tray"

open_dialog "second start"
minimise "second start"
start_program "$program/announcer"
wait_end "$started"
[[ "$code" == 0 ]] || fail "the second start ended with '$code'"
back_and_answering "second start"

open_dialog "covered"
xmessage -geometry 1000x800+100+50 covering >/dev/null 2>&1 &
pids+=($!)
cover_pid=$!
wait_for eval '[[ -n "$(xdotool search --onlyvisible --class xmessage 2>/dev/null)" ]]' ||
  fail "the covering window did not show"
wait_for eval '[[ "$(topmost)" != "$dialog" ]]' || fail "the dialog is not covered"
press_icon
back_and_answering "covered"
kill "$cover_pid"

kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
close_and_wait "$app_pid" "$window"
echo "1 passed, 0 failed"
