#!/usr/bin/env bash
# Start-up figure: time from process start to the main window being shown, on
# an empty program folder, and the resident memory once idle.
# Needs an X display (run under xvfb-run -a when there is none) and xdotool.
#   bench/startup.sh [build-dir] [runs]
set -euo pipefail
build="${1:-build}"
runs="${2:-7}"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$build/src/app/announcer" "$folder/"

times=()
for ((i = 0; i < runs; i++)); do
  start=$(date +%s%N)
  "$folder/announcer" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do sleep 0.005; done
  end=$(date +%s%N)
  times+=($(((end - start) / 1000000)))
  if ((i == runs - 1)); then
    sleep 3
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  fi
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "window shown after (ms): ${times[*]}"
echo "median: ${sorted[$((runs / 2))]} ms, min ${sorted[0]} ms, max ${sorted[$((runs - 1))]} ms"
echo "idle resident memory: $((rss / 1024)) MiB ($rss KiB)"
