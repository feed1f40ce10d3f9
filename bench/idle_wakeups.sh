#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How often the program wakes while nothing plays, beside a minimal Qt program
# and a sound server with no client, on a private PulseAudio server (a null
# sink, module-suspend-on-idle loaded as a desktop's server loads it) and a
# private X server:
#   1. the sound server alone, idle, with no client;
#   2. the minimal Qt program (bench/minimal_qt), idle;
#   3. the program on a copy of the demo folder whose schedule plays one clip
#      a few seconds after the start, measured once that clip has ended and
#      the sink had time to suspend: the program's wake-ups (every thread,
#      from /proc/PID/task/*/schedstat, the third field: times a thread was
#      run; a thread that ends in between is not counted), the sound
#      server's wake-ups meanwhile, the program's streams on the server
#      (running or corked) and the sink's state.
#
#   bench/idle_wakeups.sh [build folder=build] [seconds measured=20]
#
# Needs pulseaudio, pulseaudio-utils (pactl), xvfb.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
seconds="${2:-20}"

if [[ -z "${IDLE_WAKEUPS_INNER:-}" ]]; then
  source "$root/bench/privatepulse.sh"
  pactl load-module module-suspend-on-idle timeout=5 >/dev/null
  IDLE_WAKEUPS_INNER=1 xvfb-run -a "${BASH_SOURCE[0]}" "$build" "$seconds"
  exit
fi

work=$(mktemp -d)
children=()
cleanup() {
  for pid in "${children[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Each thread's runs, "id:name runs" per line.
thread_runs() {
  for task in /proc/"$1"/task/*; do
    printf '%s:%s %s\n' "${task##*/}" "$(tr ' ' '_' <"$task/comm")" \
      "$(awk '{print $3}' "$task/schedstat")"
  done
}
server_pid() { cat "$XDG_RUNTIME_DIR/pulse/pid"; }
sink_state() { pactl list short sinks | awk '$2 == "bench" {print $NF}'; }
# The program's streams on the server: "running" or "corked" each.
streams_of() {
  pactl list sink-inputs | awk -v pid="$1" '
    /^Sink Input/ {corked = ""; mine = 0}
    /Corked:/ {corked = $2}
    /application.process.id = / {gsub(/"/, "", $3); if ($3 == pid) print (corked == "yes" ? "corked" : "running")}'
}
# Wake-ups per second between two snapshots of thread_runs: each thread's
# runs since the first (a thread started since counts whole).
per_second() {
  join -a 2 <(sort <<<"$1") <(sort <<<"$2") |
    awk -v s="$seconds" '{d = (NF == 3 ? $3 - $2 : $2); n += d} END {printf "%.2f", n / s}'
}

sleep 6 # the server's sink suspends once idle for 5 s
before=$(thread_runs "$(server_pid)")
sleep "$seconds"
after=$(thread_runs "$(server_pid)")
printf '%-44s %6s wake-ups/s   sink %s\n' "sound server, no client" \
  "$(per_second "$before" "$after")" "$(sink_state)"

"$build/bench/minimal_qt" &
minimal=$!
children+=("$minimal")
sleep 3
before=$(thread_runs "$minimal")
sleep "$seconds"
after=$(thread_runs "$minimal")
printf '%-44s %6s wake-ups/s\n' "minimal Qt program, idle" "$(per_second "$before" "$after")"
kill "$minimal"

cp -r "$build/demo" "$work/demo"
cp "$build/src/app/announcer" "$build"/src/app/announcer-*.so "$work/demo/"
clip=$(find "$work/demo" -name '*.wav' | head -n 1)
due=$(date -d '+4 seconds' +%H:%M:%S)
printf '[%s]\r\nentry=%s\r\n' "$due" "$clip" >"$work/demo/timer.ini"
: >"$work/demo/timer.rules.ini"
XDG_CONFIG_HOME="$work/config" "$work/demo/announcer" &
program=$!
children+=("$program")
sleep 4
streams_during=$(streams_of "$program" | sort | uniq -c | xargs)
length=$(soxi -D "$clip" 2>/dev/null || echo 3)
sleep "$(bc <<<"$length + 7")" # the clip heard, then the sink's five seconds
server_before=$(thread_runs "$(server_pid)")
threads_before=$(thread_runs "$program")
sleep "$seconds"
server_after=$(thread_runs "$(server_pid)")
threads_after=$(thread_runs "$program")
printf '%-44s %6s wake-ups/s\n' "announcer, idle after a clip" \
  "$(per_second "$threads_before" "$threads_after")"
printf '%-44s %6s wake-ups/s   sink %s\n' "sound server meanwhile" \
  "$(per_second "$server_before" "$server_after")" "$(sink_state)"
echo "announcer's streams while the clip played: ${streams_during:-none}"
echo "announcer's streams idle: $(streams_of "$program" | sort | uniq -c | xargs)"
echo "announcer's threads (wake-ups in ${seconds} s):"
join -a 2 <(sort <<<"$threads_before") <(sort <<<"$threads_after") 2>/dev/null |
  awk '{d = (NF == 3 ? $3 - $2 : $2); if (d > 0) printf "  %-24s %d\n", $1, d}'
