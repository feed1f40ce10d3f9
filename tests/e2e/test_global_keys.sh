#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Global hotkeys and media keys of the real program under its own Xvfb, heard
# on a private PulseAudio null sink: with another X client in front, the
# user's key for an entry plays it and Ctrl+Alt+S stops it, with Num Lock on
# as well; a key another client holds is refused while the others work; in
# the window, XF86AudioStop stops all and XF86AudioPlay plays the clip again.
# The play log keeps them as 快捷键 and 媒体控制.
# Usage: test_global_keys.sh ANNOUNCER_BINARY GRAB_KEY_HELPER
set -euo pipefail
binary="$1"
grab_key="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xsession.sh"
private_runtime
start_pulse

program="$work/程序"
make_program_folder "$binary" "$program"
mkdir "$program/voice"
sox -n -r 22050 -c 1 "$program/voice/long.wav" synth 60 sine 330 2>/dev/null
printf '[欢迎语音]\n长提醒=.\\voice\\long.wav\n' >"$program/lumo.ini"
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/announcer"
cat >"$XDG_CONFIG_HOME/announcer/announcer.ini" <<'INI'
[hotkeys]
enabled=true
stopAll=Ctrl+Alt+S
entries\1\group=欢迎语音
entries\1\caption=长提醒
entries\1\key=Ctrl+Alt+1
entries\2\group=欢迎语音
entries\2\caption=长提醒
entries\2\key=Ctrl+Alt+H
entries\size=2
INI

start_xvfb
start_openbox
# Another client holds Ctrl+Alt+H before the program starts.
"$grab_key" ctrl+alt+h >"$work/grab.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
  grep -q "grabbed" "$work/grab.log" && break
  sleep 0.05
done
grep -q "grabbed" "$work/grab.log" || fail "the other client did not grab its key"

(cd / && QT_LOGGING_RULES="announcer.commands.info=true" LC_ALL=C.UTF-8 exec "$program/announcer") \
  >>"$work/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
window=$(window_of "$app_pid")
[[ -n "$window" ]] || fail "no window appeared"
record_sink

# Another program in front.
xmessage -geometry 300x100+700+500 "another program" &
pids+=($!)
other=""
for _ in $(seq 1 100); do
  other=$(xdotool search --onlyvisible --name '^xmessage$' 2>/dev/null | head -n1 || true)
  [[ -n "$other" ]] && break
  sleep 0.05
done
[[ -n "$other" ]] || fail "xmessage did not show"
xdotool windowactivate --sync "$other"
[[ $(xdotool getwindowfocus) == "$other" ]] || fail "the other program does not have the focus"

mark=$(sink_mark)
xdotool key ctrl+alt+1
heard_since "$mark"
xdotool key ctrl+alt+s
sleep 0.5
silent_since "$(sink_mark)" 1 || fail "Ctrl+Alt+S did not stop the clip"
logged "$program" "	快捷键	已停止（.*）	$program/voice/long.wav$"
[[ $(xdotool getwindowfocus) == "$other" ]] || fail "a hotkey took the focus"

# With Num Lock on, the same.
xdotool key Num_Lock
mark=$(sink_mark)
xdotool key ctrl+alt+1
heard_since "$mark"
xdotool key ctrl+alt+s
sleep 0.5
silent_since "$(sink_mark)" 1 || fail "Ctrl+Alt+S with Num Lock on did not stop the clip"
xdotool key Num_Lock

# The key the other client holds was refused, and said so.
grep -q "Ctrl+Alt+H.*HeldElsewhere" "$work/app.log" || fail "the held key was not reported: $(cat "$work/app.log")"

# Media keys in the window.
xdotool windowactivate --sync "$window"
mark=$(sink_mark)
xdotool key XF86AudioPlay
heard_since "$mark"
xdotool key XF86AudioStop
sleep 0.5
silent_since "$(sink_mark)" 1 || fail "XF86AudioStop did not stop the clip"
logged "$program" "	媒体控制	已停止（.*）	$program/voice/long.wav$"

close_and_wait "$app_pid" "$(window_of "$app_pid")"
echo "PASS"
