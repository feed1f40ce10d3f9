#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window in the user's language, read over AT-SPI as a screen reader
# reads it and photographed: under an English locale every caption is
# English, Qt's own buttons too, and nothing Chinese shows (but the speech
# memo's sample text, which is not in the tree); under C, as under every
# locale that is not English, the captions are the program's own Chinese,
# exactly, and Qt's buttons Chinese.
# Usage: test_translations.sh ANNOUNCER_BINARY SCREENSHOT_FOLDER
set -euo pipefail
binary="$1"
shots="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [[ -z "${ANNOUNCER_TEST_SESSION:-}" ]]; then
  exec env ANNOUNCER_TEST_SESSION=1 dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@"
fi
source "$here/xsession.sh"
start_accessible_desktop
mkdir -p "$shots"

program="$work/program"
make_program_folder "$binary" "$program"
printf '[Welcome]\nhello=.\\voice\\hello.wav\n' >"$program/lumo.ini"
cjk='[　-〿㐀-鿿＀-￯]'

# Starts the program under the locale variables given after its window's
# title $2, photographs the window's four pages as $1-1.png to $1-4.png,
# opens the play log (whose Close button is Qt's) and writes what a screen
# reader finds into $work/$1.txt.
run_in() {
  local name="$1" title="$2"
  shift 2
  (cd / && exec env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$@" "$program/announcer") \
    >>"$work/app.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  # Under C, Qt's WM_NAME carries the title mangled; the version finds it.
  app_title="V1\.1\.0\.1015$"
  window=$(window_of "$pid")
  [[ -n "$window" ]] || fail "$name: no window titled '$title' appeared"
  sleep 0.5
  import -window "$window" "$shots/$name-1.png"
  for page in 2 3 4; do
    xdotool windowactivate --sync "$window" key ctrl+Tab
    sleep 0.3
    import -window "$window" "$shots/$name-$page.png"
  done
  xdotool windowactivate --sync "$window" key ctrl+l
  local viewer=""
  for _ in $(seq 1 200); do
    viewer=$(xdotool search --onlyvisible --pid "$pid" --name . 2>/dev/null | grep -vx "$window" |
      head -n1 || true)
    [[ -n "$viewer" ]] && break
    sleep 0.05
  done
  [[ -n "$viewer" ]] || fail "$name: the play log did not open"
  sleep 0.3
  import -window "$viewer" "$shots/$name-playlog.png"
  /usr/bin/python3 "$here/accessibletree.py" announcer 30 >"$work/$name.txt" 2>"$work/tree.log" ||
    fail "$name: the accessibility tree could not be read: $(tail -n 3 "$work/tree.log")"
  [[ "$(xprop -id "$window" _NET_WM_NAME)" == *"\"$title\"" ]] ||
    fail "$name: the window is titled $(xprop -id "$window" _NET_WM_NAME)"
  close_and_wait "$pid" "$window"
}

expect() {
  grep -qxF "$2	$3" "$work/$1.txt" ||
    fail "$1: no $2 named '$3'; found: $(grep -E "^$2	" "$work/$1.txt" | tr '\n' ';')"
}

run_in en "Front-desk Announcer V1.1.0.1015" LANG=en_US.UTF-8
while IFS='|' read -r role caption; do expect en "$role" "$caption"; done <<'END'
label|Xinghe Net Café
label|Request a new clip
label|Join the café league
page tab|Instant (double-click)
page tab|Schedule
page tab|Now Playing
page tab|Text to Speech
push button|Browse…
label|Time (to the second)
label|Sound file:
push button|Save
push button|Add
push button|Delete
label|Text to say:
push button|Preview
panel|Language
radio button|Chinese
radio button|English
push button|Record with the sound recorder
push button|Stop All
table|Play Log
push button|Close
push button|Copy
END
# Nothing Chinese anywhere else either.
if chinese=$(grep -P "$cjk" "$work/en.txt"); then
  fail "en: Chinese in an English window: $(echo "$chinese" | tr '\n' ';')"
fi

run_in c "朔岚播报台 V1.1.0.1015" LANG=C
# The window's captions as they have always read, and Qt's buttons in Chinese.
while IFS='|' read -r role caption; do expect c "$role" "$caption"; done <<'END'
label|星禾网吧，网吧星禾
label|我要提交没收录的语音
label|加盟最赚钱的网吧增值联盟
page tab|即时播报(双击播报)
page tab|定时设置
page tab|正在播报
page tab|自定义语音合成
push button|浏览选择
label|定时时间（精确到秒）
label|播报语音文件：
push button|保存
push button|添加
push button|删除
label|在这输入想要说的话：
push button|试听
panel|语言选择
radio button|中文
radio button|英文
push button|调用系统录音机人工录音
push button|全部停止
table|播报记录
push button|关闭
push button|复制
END
if english=$(grep -vE '^(application|frame)	' "$work/c.txt" | grep -E '	.*[A-Za-z]{3}' |
  grep -vxF "$(printf 'list\tWelcome')"); then
  fail "c: English in the Chinese window: $(echo "$english" | tr '\n' ';')"
fi
echo "1 passed, 0 failed"
