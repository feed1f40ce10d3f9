#!/usr/bin/env bash
# Runs first_sample against a private PulseAudio server whose default sink is
# a null sink, on a private X server, so the figures come from a real sound
# server and nothing of the user's session is touched.
#
#   bench/first_sample.sh [build folder=build] [runs=7] [wav|mp3]
#
# Needs pulseaudio, pulseaudio-utils (paplay, parec, pactl), xvfb and ffmpeg.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true
program="$build/bench/first_sample"
[[ -x "$program" ]] || { echo "$program is not built" >&2; exit 1; }

runtime="$(mktemp -d)"
chmod 700 "$runtime"
cleanup() {
  if [[ -f "$runtime/pulse/pid" ]]; then
    kill "$(cat "$runtime/pulse/pid")" 2>/dev/null || true
  fi
  rm -rf "$runtime"
}
trap cleanup EXIT

cat >"$runtime/server.pa" <<'EOF'
load-module module-native-protocol-unix auth-anonymous=1
load-module module-null-sink sink_name=bench
set-default-sink bench
EOF
mkdir -p "$runtime/home"
export XDG_RUNTIME_DIR="$runtime"
HOME="$runtime/home" pulseaudio --daemonize=yes --exit-idle-time=-1 -n -F "$runtime/server.pa" \
  --log-target=file:"$runtime/pulseaudio.log"
for _ in $(seq 50); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
pactl info >/dev/null || { cat "$runtime/pulseaudio.log" >&2; exit 1; }

xvfb-run -a "$program" "$@"
