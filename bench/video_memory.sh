#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a video leaves behind in the program. The real program on a private X
# server and a private PulseAudio server (the cafe's case: clips play through
# the sound file engine, libmpv loads when a media needs it), with a schedule
# that plays a short WMA clip (libmpv loads for it) and then a 5 s video made
# with ffmpeg while the player tab is shown. Resident memory (VmRSS, and its
# anonymous part), the number of threads and what a repaint costs are read at
# each step: idle before libmpv, idle with libmpv loaded (the figure right
# before the video), while the video plays, just after it ended, and WAIT
# seconds after the first tab was brought back. A repaint's cost is the CPU time (all threads, from
# /proc/PID/stat) the program and the X server spend on one switch between
# the first two tabs, over SWITCHES switches each way.
#   bench/video_memory.sh [build-dir] [wait-seconds] [switches (at most 50)]
# Schedule entries are wall-clock seconds: do not run it across midnight.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
wait_after="${2:-60}"
switches="${3:-50}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/privatepulse.sh"
work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
  cleanup_private_pulse
}
trap cleanup EXIT

# A bare X server of its own (no window manager: the window stays where Qt
# puts it and nothing else draws).
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
pids+=("$xvfb")
read -r -t 10 number <&3 || { echo "video_memory: Xvfb did not start" >&2; exit 1; }
exec 3<&-
export DISPLAY=":$number"
export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent"

folder="$work/program"
mkdir -p "$folder"
cp "$build/src/app/announcer" "$build"/src/app/announcer-*.so "$folder/"
printf '[g]\n' >"$folder/lumo.ini"
ffmpeg -v error -f lavfi -i "sine=frequency=440:duration=1" -c:a wmav2 "$folder/clip.wma"
ffmpeg -v error -f lavfi -i "testsrc=duration=5:size=640x360:rate=25" \
  -f lavfi -i "sine=frequency=660:duration=5" -c:v libx264 -pix_fmt yuv420p -c:a aac \
  -shortest "$folder/video.mp4"

# The schedule: the clip 28 s after the start, the video 56 s after.
start=$(date +%s)
entry() { # seconds-after-start file
  local t=$((start + $1))
  printf '[%s]\n%s:%s00=%s\n' "$(date -d "@$t" +%H:%M:%S)" "$(date -d "@$t" +%y%m%d)" \
    "$(date -d "@$t" +%H%M%S)" "$2"
}
{ entry 28 "$folder/clip.wma"; entry 56 "$folder/video.mp4"; } >"$folder/timer.ini"

(cd "$folder" && LC_ALL=C.UTF-8 QT_LOGGING_RULES="announcer.*.info=true" exec ./announcer) >"$work/app.log" 2>&1 &
app=$!
pids+=("$app")
# The window, found afresh each time: Qt may make the top-level window anew.
window_id() {
  local w=""
  for _ in $(seq 1 200); do
    w=$(xdotool search --all --onlyvisible --pid "$app" --name "^朔岚播报台" 2>/dev/null | head -n1 || true)
    [[ -n "$w" ]] && break
    sleep 0.05
  done
  [[ -n "$w" ]] || { echo "video_memory: the program shows no window" >&2; exit 1; }
  echo "$w"
}
window_id >/dev/null

until_second() { # sleeps until $1 seconds after the start
  local left=$((start + $1 - $(date +%s)))
  ((left > 0)) && sleep "$left"
  return 0
}
tab() {
  local w
  w=$(window_id)
  xdotool mousemove --window "$w" "$1" 18 click 1 mousemove --window "$w" 680 620
}
status() { awk -v f="$1:" '$1 == f {print $2}' "/proc/$app/status"; }
has_libmpv() { grep -q libmpv "/proc/$app/maps" && echo yes || echo no; }
# Threads but Qt's pool, whose idle threads end after half a minute.
own_threads() { cat /proc/"$app"/task/*/comm | grep -cv '^Thread (pooled)$'; }
# CPU time in ms of process $1 and of its threads, ended ones included.
cpu_ms() { awk -v hz="$(getconf CLK_TCK)" '{print ($14 + $15) * 1000 / hz}' "/proc/$1/stat"; }
repaint() { # CPU ms per tab switch: the program's and the X server's
  local a0 x0 a1 x1
  tab 70
  sleep 0.5
  a0=$(cpu_ms "$app")
  x0=$(cpu_ms "$xvfb")
  for ((i = 0; i < switches; i++)); do
    tab 170
    sleep 0.15
    tab 70
    sleep 0.15
  done
  a1=$(cpu_ms "$app")
  x1=$(cpu_ms "$xvfb")
  echo "$(bc -l <<<"($a1 - $a0) / (2 * $switches)") $(bc -l <<<"($x1 - $x0) / (2 * $switches)")"
}
rows=()
row() { # name [repaint]: the figures now, then what a repaint costs
  local figures cost="- -"
  figures="$(status VmRSS)|$(status RssAnon)|$(status Threads)|$(own_threads)|$(has_libmpv)"
  [[ "${2:-}" == repaint ]] && cost=$(repaint)
  rows+=("$1|$figures|$cost")
}

# Every tab shown once, so that the repaints timed are none of a page's first.
until_second 4
for x in 170 242 332 70; do
  tab "$x"
  sleep 0.5
done
until_second 8
row "idle, before libmpv" repaint
until_second 34
row "idle, libmpv loaded (before the video)" repaint
until_second 52
tab 242
until_second 59
row "the video playing, player tab shown"
until_second 63
row "the video ended, player tab shown"
tab 70
sleep "$wait_after"
row "$wait_after s after the first tab came back" repaint
threads_after=$(cat /proc/"$app"/task/*/comm | sed -E 's/[0-9]+$//' | sort | uniq -c | sort -rn |
  awk '{printf "%s%s×%s", sep, $2, $1; sep=", "}')

printf '%-42s %9s %9s %7s %7s %6s %14s %12s\n' "" "RSS (MiB)" "anon" "threads" "unpooled" \
  "libmpv" "switch (ms CPU)" "X server"
for r in "${rows[@]}"; do
  IFS="|" read -r name kib anon threads unpooled mpv cost <<<"$r"
  read -r own server <<<"$cost"
  [[ "$own" == - ]] || own=$(printf '%.2f' "$own")
  [[ "$server" == - ]] || server=$(printf '%.2f' "$server")
  printf '%-42s %9.1f %9.1f %7s %7s %6s %14s %12s\n' "$name" "$(bc -l <<<"$kib / 1024")" \
    "$(bc -l <<<"$anon / 1024")" "$threads" "$unpooled" "$mpv" "$own" "$server"
done
echo "threads at the end, by name: $threads_after"
if grep -q "Not played" "$work/app.log"; then
  echo "video_memory: a media was not played:" >&2
  cat "$work/app.log" >&2
fi
