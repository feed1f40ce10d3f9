# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmark scripts: starts a private PulseAudio server whose
# default sink is a null sink named "bench", in a private runtime folder, and
# stops it and removes the folder when the script exits. Nothing of the
# user's own session is touched.
#
# Needs pulseaudio and pulseaudio-utils (pactl).

runtime="$(mktemp -d)"
chmod 700 "$runtime"
cleanup_private_pulse() {
  if [[ -f "$runtime/pulse/pid" ]]; then
    kill "$(cat "$runtime/pulse/pid")" 2>/dev/null || true
  fi
  rm -rf "$runtime"
}
trap cleanup_private_pulse EXIT

cat >"$runtime/server.pa" <<'PA'
load-module module-native-protocol-unix auth-anonymous=1
load-module module-null-sink sink_name=bench
set-default-sink bench
PA
mkdir -p "$runtime/home"
export XDG_RUNTIME_DIR="$runtime"
HOME="$runtime/home" pulseaudio --daemonize=yes --exit-idle-time=-1 -n -F "$runtime/server.pa" \
  --log-target=file:"$runtime/pulseaudio.log"
for _ in $(seq 50); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
pactl info >/dev/null || { cat "$runtime/pulseaudio.log" >&2; exit 1; }
