#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line against the copy running for a data folder, under its own
# Xvfb and a private PulseAudio server: --help and --version need no display;
# with no copy running --play, --say and --stop start none; with one, each
# is carried out there and heard on the sink, every refusal names what was
# wrong with its exit code, the running copy goes on, and the play log keeps
# the plays with their origin 命令行.
# Usage: test_command_line.sh ANNOUNCER_BINARY
set -euo pipefail
binary="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xsession.sh"
private_runtime
start_pulse

program="$work/程序"
make_program_folder "$binary" "$program"
make_clips "$program"
printf '[欢迎语音]\n欢迎=.\\voice\\tone.wav\n长=.\\voice\\long.wav\n[其他]\n欢迎=.\\voice\\long.wav\n主页=http://example.com/\n' \
  >"$program/lumo.ini"
long_text=$(printf '字%.0s' $(seq 1 2001))

# run EXPECTED_CODE EXPECTED_STDERR_PART ARGS...: the command, from the
# voice folder (relative paths are taken from there), must end with the code
# and say the part on standard error (nothing when the part is empty). Its
# locale is C (whose language is the program's Chinese), or $run_locale.
run() {
  local expected="$1" says="$2" code=0
  shift 2
  (cd "$program/voice" &&
    env -u LANGUAGE LC_ALL="${run_locale:-C.UTF-8}" timeout 20 "$program/announcer" "$@") \
    >"$work/out.txt" 2>"$work/err.txt" || code=$?
  [[ "$code" == "$expected" ]] || fail "announcer $* ended with $code, not $expected: $(cat "$work/err.txt")"
  if [[ -n "$says" ]]; then
    grep -qF -- "$says" "$work/err.txt" || fail "announcer $* did not say '$says': $(cat "$work/err.txt")"
  fi
}

# Help and version: at once, with no display at all.
(unset DISPLAY; run 0 "" --help)
grep -qF -- "--play" "$work/out.txt" || fail "--help does not tell --play"
(unset DISPLAY; run 0 "" --version)
grep -qx "announcer [0-9.]*" "$work/out.txt" || fail "--version printed $(cat "$work/out.txt")"

# No copy running: the commands start none.
for command in "--play 欢迎" "--say 你好" "--stop"; do
  # shellcheck disable=SC2086
  (unset DISPLAY; run 3 "没有在数据文件夹" $command)
done
[[ -z "$(pgrep -f "$program/announcer" || true)" ]] || fail "a command started the program"
run 2 "未知选项“bogus”" --bogus
grep -qF "用 announcer --help 查看选项。" "$work/err.txt" || fail "no pointer to --help: $(cat "$work/err.txt")"
# Under an English locale the command line's own words and Qt's are English.
run_locale=en_US.UTF-8
run 2 "Unknown option 'bogus'" --bogus
grep -qF "See announcer --help for the options." "$work/err.txt" ||
  fail "no pointer to --help in English: $(cat "$work/err.txt")"
run 2 "--lang goes only with --say" --lang en --stop
(unset DISPLAY; run 0 "" --help)
grep -qF "Usage: announcer [options]" "$work/out.txt" || fail "--help in English: $(cat "$work/out.txt")"
grep -qF "Exit status:" "$work/out.txt" || fail "--help in English: $(cat "$work/out.txt")"
(unset DISPLAY; run 3 "is not running on the data folder" --stop)
unset run_locale
run 2 "" --play 欢迎 --stop

start_xvfb
start_program "$program/announcer"
app_pid=$started
[[ -n "$(window_of "$app_pid")" ]] || fail "no window appeared"
record_sink

mark=$(sink_mark)
run 0 "" --play 欢迎
heard_since "$mark"
logged "$program" "命令行	已播放	.*tone.wav"
# A long clip, found by group and caption, then stopped from the command line.
run 0 "" --play 其他/欢迎
sleep 1
run 0 "" --stop
sleep 0.5
silent_since "$(sink_mark)" 1.5 || fail "the clip went on after --stop"
mark=$(sink_mark)
run 0 "" --play ./tone.wav
heard_since "$mark"
mark=$(sink_mark)
run 0 "" --say "请到前台" --lang zh
heard_since "$mark" 30

# Refusals, each with what was wrong; the running copy goes on.
run 1 "语音目录中没有「没有的」" --play 没有的
run 1 "不是语音文件" --play 主页
run 1 "文件不存在：/nowhere/a.wav" --play /nowhere/a.wav
run 1 "文件不存在：$program/voice/missing.wav" --play ./missing.wav
run 1 "文字太长：2001 字" --say "$long_text"
run 1 "没有要说的文字" --say "  "
run 2 "zh 或 en" --say hi --lang fr
kill -0 "$app_pid" 2>/dev/null || fail "the running copy ended"
run 0 "" --show
[[ -n "$(window_of "$app_pid")" ]] || fail "the window went after --show"

# A request that is no request, straight on the socket, gets a refusal.
socket=$(ls "$XDG_RUNTIME_DIR"/announcer-*.socket)
reply=$(python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX); s.connect(sys.argv[1]); s.sendall(b"{\"v\":9}\n")
print(s.recv(4096).decode().strip())' "$socket")
[[ "$reply" == *'"error":"BadRequest"'* ]] || fail "a bad request was answered with $reply"

# Every play asked for here is in the play log with its origin.
# Every play asked for here is in the play log with its origin: two clips
# played to their end, one stopped, and the speech.
for _ in $(seq 1 150); do
  [[ $(cat "$program"/log/playlog-*.txt | grep -c "命令行	已播放	$program/voice/tone.wav$") == 2 ]] && break
  sleep 0.1
done
log=$(cat "$program"/log/playlog-*.txt)
[[ $(grep -c "	命令行	已播放	$program/voice/tone.wav$" <<<"$log") == 2 ]] ||
  fail "the played clips are not in the log: $log"
grep -q "	命令行	已停止（.*）	$program/voice/long.wav$" <<<"$log" || fail "the stopped clip is not in the log: $log"
grep -q "	命令行（语音）	已播放	请到前台$" <<<"$log" || fail "the speech is not in the log: $log"
[[ $(grep -c "	命令行" <<<"$log") == 4 ]] || fail "the log holds other than the four plays: $log"

close_and_wait "$app_pid" "$(window_of "$app_pid")"
echo "PASS"
