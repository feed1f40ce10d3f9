#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's pictures: the program on a fresh copy of the demo folder
# under a private X server, one picture of each tab, written as small PNGs to
# docs/screenshots/. Needs a build (tools/setup.sh or ./run.sh makes one).
# Usage: tools/screenshots.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
out="$root/docs/screenshots"
source "$root/tests/e2e/xsession.sh"
fail() {
  echo "screenshots.sh: $*" >&2
  exit 1
}
[[ -x "$build/src/app/announcer" ]] || fail "no program in $build; build it first"

# The demo laid out afresh, as the README describes it.
demo="$work/demo"
cmake -DSOURCE_DIR="$root/demo" -DDEMO_DIR="$demo" -DCLIPS_DIR="$build/demo-clips" \
  -P "$root/demo/prepare.cmake"
cp "$build/src/app/announcer" "$build"/src/app/announcer-*.so "$demo/"

start_xvfb
start_openbox
private_runtime
(cd "$demo" && LC_ALL=C.UTF-8 exec ./announcer) >"$work/app.log" 2>&1 &
app=$!
pids+=("$app")
window=$(window_of "$app")
[[ -n "$window" ]] || fail "the program showed no window"

# The tabs, left to right, and where to click each in the window.
names=(voice-list schedule player speech)
tab_x=(70 170 242 332)
mkdir -p "$out"
for i in "${!names[@]}"; do
  xdotool mousemove --window "$window" "${tab_x[$i]}" 18 click 1 mousemove --window "$window" 680 620
  sleep 1
  import -window "$window" "$work/${names[$i]}.png"
  pngquant --force --strip --quality 60-90 --output "$out/${names[$i]}.png" "$work/${names[$i]}.png"
  echo "$out/${names[$i]}.png: $(($(stat -c %s "$out/${names[$i]}.png") / 1024)) KiB"
done
