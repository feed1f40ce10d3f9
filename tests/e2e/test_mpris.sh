#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a private session bus, driven through playerctl as the
# desktop's media controls drive it: it is listed with its identity; status
# and title follow a clip started from the command line; pause, play and stop
# act on it, and a play after the stop is in the play log as 媒体控制; its
# own interface answers too. Without any bus the program runs on.
# Usage: test_mpris.sh ANNOUNCER_BINARY
set -euo pipefail
binary="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xsession.sh"
private_runtime
start_pulse
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus.address" \
  >"$work/dbus.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
  [[ -s "$work/bus.address" ]] && break
  sleep 0.05
done
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus.address")
[[ -n "$DBUS_SESSION_BUS_ADDRESS" ]] || fail "dbus-daemon did not start"

program="$work/程序"
make_program_folder "$binary" "$program"
mkdir "$program/voice"
sox -n -r 22050 -c 1 "$program/voice/long.wav" synth 60 sine 330 2>/dev/null
printf '[欢迎语音]\n长提醒=.\\voice\\long.wav\n' >"$program/lumo.ini"

start_xvfb
start_program "$program/announcer"
app_pid=$started
[[ -n "$(window_of "$app_pid")" ]] || fail "no window appeared"

# waits up to 10 s for "playerctl ARGS..." to print $1
expect() {
  local want="$1" got=""
  shift
  for _ in $(seq 1 100); do
    got=$(playerctl -p announcer "$@" 2>&1 || true)
    [[ "$got" == "$want" ]] && return 0
    sleep 0.1
  done
  fail "playerctl $* printed '$got', not '$want'"
}

for _ in $(seq 1 100); do
  playerctl -l 2>/dev/null | grep -qx announcer && break
  sleep 0.1
done
playerctl -l | grep -qx announcer || fail "playerctl does not list the program: $(playerctl -l 2>&1)"
expect "Stopped" status
[[ $(gdbus call --session -d org.mpris.MediaPlayer2.announcer -o /org/mpris/MediaPlayer2 \
  -m org.freedesktop.DBus.Properties.Get org.mpris.MediaPlayer2 Identity) == "(<'朔岚播报台'>,)" ]] ||
  fail "the identity is not the program's"

(cd / && "$program/announcer" --play 长提醒) || fail "--play failed"
expect "Playing" status
expect "长提醒" metadata xesam:title
expect "60000000" metadata mpris:length
playerctl -p announcer pause
expect "Paused" status
playerctl -p announcer play-pause
expect "Playing" status
playerctl -p announcer stop
expect "Stopped" status
playerctl -p announcer play
expect "Playing" status
playerctl -p announcer stop
expect "Stopped" status
logged "$program" "媒体控制	已停止"
log=$(cat "$program"/log/playlog-*.txt)
grep -q "	命令行	已停止（.*）	$program/voice/long.wav$" <<<"$log" || fail "the first play is not in the log: $log"
grep -q "	媒体控制	已停止（.*）	$program/voice/long.wav$" <<<"$log" || fail "the play after the stop is not in the log: $log"

# The program's own interface, and a named error.
entries=$(gdbus call --session -d org.announcer.Announcer -o /org/announcer/Announcer \
  -m org.announcer.Announcer1.Entries)
[[ "$entries" == "([('欢迎语音', '长提醒', true)],)" ]] || fail "Entries gave $entries"
if error=$(gdbus call --session -d org.announcer.Announcer -o /org/announcer/Announcer \
  -m org.announcer.Announcer1.PlayEntry "" 没有 2>&1); then
  fail "an unknown entry played"
fi
[[ "$error" == *"org.announcer.Announcer1.Error.UnknownEntry"* ]] || fail "the error was $error"
gdbus call --session -d org.announcer.Announcer -o /org/announcer/Announcer \
  -m org.announcer.Announcer1.PlayEntry 欢迎语音 长提醒 >/dev/null
expect "Playing" status
playerctl -p announcer stop
expect "Stopped" status
close_and_wait "$app_pid" "$(window_of "$app_pid")"

# No bus at all: the program shows its window and ends as ever.
export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent"
start_program "$program/announcer"
app_pid=$started
[[ -n "$(window_of "$app_pid")" ]] || fail "no window appeared without a bus"
close_and_wait "$app_pid" "$(window_of "$app_pid")"
echo "PASS"
