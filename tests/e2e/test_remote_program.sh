#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The remote page in the real program, under its own Xvfb and a private
# PulseAudio server, with settings of its own: turned off, nothing listens on
# its port; turned on, it listens from the start, offers the sound entries
# only, plays, speaks and stops what the phone asks (heard on the null sink),
# tells what plays and the schedule's next entry, and the play log names the
# origin 遥控 with the phone's address. 更多 → 手机遥控… opens its dialog,
# where turning it off takes effect at once. A screenshot of the dialog is
# left in REMOTE_SHOTS when that is set.
# Usage: test_remote_program.sh ANNOUNCER_BINARY
set -euo pipefail
binary="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xsession.sh"
private_runtime
export XDG_CONFIG_HOME="$work/config"
start_pulse

program="$work/程序"
make_program_folder "$binary" "$program"
make_clips "$program"
printf '[欢迎语音]\n欢迎=.\\voice\\tone.wav\n长=.\\voice\\long.wav\n[工具]\n主页=http://example.com/\n编辑器=gedit\n' \
  >"$program/lumo.ini"
# One schedule entry, three hours from now: the next entry due, and not
# played while the test runs.
due=$(date -d '+3 hours' +%H:%M:%S)
printf '[%s]\n270101:%s00=%s/voice/tone.wav\n' "$due" "${due//:/}" "$program" >"$program/timer.ini"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
key=$(python3 -c 'import base64, os; print(base64.urlsafe_b64encode(os.urandom(32)).decode().rstrip("="))')
settings() {
  mkdir -p "$XDG_CONFIG_HOME/announcer"
  printf '[remote]\nenabled=%s\nport=%s\nkey=%s\n' "$1" "$port" "$key" >"$XDG_CONFIG_HOME/announcer/announcer.ini"
}

# api METHOD PATH [BODY [KEY]]: the answer's status and body, "STATUS BODY";
# "refused" when nothing listens on the port.
api() {
  python3 - "$port" "$@" "$key" <<'PY'
import http.client, sys
port, method, path = int(sys.argv[1]), sys.argv[2], sys.argv[3]
body = sys.argv[4] if len(sys.argv) > 5 else None
key = sys.argv[5] if len(sys.argv) > 5 else sys.argv[-1]
try:
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    headers = {"Authorization": "Bearer " + key}
    if body is not None:
        headers["Content-Type"] = "application/json"
    connection.request(method, path, body=body.encode() if body is not None else None, headers=headers)
    reply = connection.getresponse()
    print(reply.status, reply.read().decode())
except ConnectionRefusedError:
    print("refused")
PY
}
# expect ANSWER PATTERN WHAT: the answer must match the pattern.
expect() { [[ "$1" =~ $2 ]] || fail "$3: the answer was '$1'"; }
# status_is PLAYING NEXT_TIME NEXT_FILE: what /api/status tells ("null" for none).
status_is() {
  local answer
  answer=$(api GET /api/status)
  python3 -c '
import json, sys
status = json.loads(sys.argv[1].split(" ", 1)[1])
playing = None if sys.argv[2] == "null" else sys.argv[2]
assert status == {"playing": playing, "next": {"time": sys.argv[3], "file": sys.argv[4]}}, status
' "$answer" "$@" || fail "the status is not $*: $answer"
}
# id_of CAPTION: the id /api/entries gives the entry.
id_of() {
  api GET /api/entries | python3 -c '
import json, sys
entries = json.loads(sys.stdin.read().split(" ", 1)[1])
print(next(e["id"] for e in entries if e["caption"] == sys.argv[1]))' "$1"
}

start_xvfb
start_openbox

# Off: nothing listens, and the window is there as always.
settings false
start_program "$program/announcer"
app_pid=$started
window=$(window_of "$app_pid")
[[ -n "$window" ]] || fail "no window appeared"
sleep 1
expect "$(api GET /api/status)" '^refused$' "the page listens while it is off"
close_and_wait "$app_pid" "$window"

# On: it listens from the start.
settings true
start_program "$program/announcer"
app_pid=$started
window=$(window_of "$app_pid")
[[ -n "$window" ]] || fail "no window appeared"
record_sink
for _ in $(seq 1 100); do
  [[ "$(api GET /api/status)" != refused ]] && break
  sleep 0.1
done
expect "$(api GET /api/entries)" '^200 ' "the entries"
entries=$(api GET /api/entries)
python3 -c '
import json, sys
entries = json.loads(sys.argv[1].split(" ", 1)[1])
assert [(e["group"], e["caption"]) for e in entries] == [("欢迎语音", "欢迎"), ("欢迎语音", "长")], entries
assert all("/" not in e["id"] and "voice" not in e["id"] for e in entries), entries' "$entries" ||
  fail "the entries offered: $entries"
expect "$(api GET /api/status '' nokey-nokey-nokey-nokey-nokey)" '^401 ' "a wrong key"
status_is null "$due" tone.wav

mark=$(sink_mark)
expect "$(api POST /api/play "{\"id\":\"$(id_of 欢迎)\"}")" '^200 ' "a play"
heard_since "$mark"
logged "$program" "	遥控 127.0.0.1	已播放	$program/voice/tone.wav$"

expect "$(api POST /api/play "{\"id\":\"$(id_of 长)\"}")" '^200 ' "the long clip's play"
sleep 1
status_is 长 "$due" tone.wav
expect "$(api POST /api/stop)" '^200 ' "a stop"
sleep 0.5
silent_since "$(sink_mark)" 1.5 || fail "the clip went on after the stop"
logged "$program" "	遥控 127.0.0.1	已停止（.*）	$program/voice/long.wav$"

mark=$(sink_mark)
expect "$(api POST /api/say '{"text":"请到前台","lang":"zh"}')" '^200 ' "speech"
heard_since "$mark" 30
logged "$program" "	遥控 127.0.0.1（语音）	已播放	请到前台$"
expect "$(api POST /api/play '{"id":"AAAAAAAAAAAAAAAA"}')" '^404 ' "an unknown id"

# 更多 → 手机遥控…: the menu button is the tab bar's last control, and the
# dialog is the menu's last action.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" $((WIDTH - 24)) 14 click 1
sleep 0.5
xdotool key Up Return
dialog=""
for _ in $(seq 1 100); do
  dialog=$(xdotool search --onlyvisible --name "^手机遥控$" 2>/dev/null | head -n1 || true)
  [[ -n "$dialog" ]] && break
  sleep 0.1
done
[[ -n "$dialog" ]] || fail "手机遥控… did not open its dialog"
sleep 0.5
if [[ -n "${REMOTE_SHOTS:-}" ]]; then
  mkdir -p "$REMOTE_SHOTS"
  import -window root "$REMOTE_SHOTS/remote-dialog.png"
fi
# The first control has the focus: 启用, turned off with the space bar.
xdotool windowactivate --sync "$dialog" key space
for _ in $(seq 1 50); do
  [[ "$(api GET /api/status)" == refused ]] && break
  sleep 0.1
done
expect "$(api GET /api/status)" '^refused$' "the page still listens once turned off in the dialog"
grep -q '^enabled=false$' "$XDG_CONFIG_HOME/announcer/announcer.ini" || fail "turning it off was not saved"
[[ "$(stat -c %a "$XDG_CONFIG_HOME/announcer/announcer.ini")" == 600 ]] || fail "the settings file is readable by others"

kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
xdotool windowactivate --sync "$dialog" key Escape
close_and_wait "$app_pid" "$window"
[[ $(grep -c "	遥控" "$program"/log/playlog-*.txt) == 3 ]] ||
  fail "the log holds other than the three remote plays: $(cat "$program"/log/playlog-*.txt)"
echo "PASS"
