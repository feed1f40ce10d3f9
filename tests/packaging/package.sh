# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the package tests, after tests/e2e/xsession.sh: the package
# made from a build tree, and a private PulseAudio server to play into.

# Makes the Debian package of build tree $1 with cpack into $work/out; its
# path in $deb.
make_deb() {
  cpack -G DEB --config "$1/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed"
  local debs=("$work"/out/*.deb)
  ((${#debs[@]} == 1)) || fail "cpack made ${#debs[@]} packages"
  deb="${debs[0]}"
}

# Starts a PulseAudio server with a null sink whose socket is $1 (made
# readable by every user), and exports PULSE_SERVER for the test's own
# clients (pactl); the programs the test starts get $pulse_socket.
start_pulse() {
  pulse_socket="$1"
  mkdir -p "$(dirname "$pulse_socket")" "$work/pulse-home" "$work/pulse-run"
  chmod 755 "$(dirname "$pulse_socket")"
  cat >"$work/pulse.pa" <<EOF
load-module module-native-protocol-unix auth-anonymous=1 socket=$pulse_socket
load-module module-null-sink sink_name=test
set-default-sink test
EOF
  HOME="$work/pulse-home" XDG_RUNTIME_DIR="$work/pulse-run" pulseaudio --daemonize=no \
    --exit-idle-time=-1 -n -F "$work/pulse.pa" --log-target=stderr --log-level=error \
    >"$work/pulseaudio.log" 2>&1 &
  pids+=($!)
  export PULSE_SERVER="unix:$pulse_socket"
  for _ in $(seq 1 100); do
    pactl info >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "PulseAudio did not start"
}

# One line per sink input on the server: the properties the desktop's mixer
# shows for it, separated by "; ".
sink_inputs() {
  pactl list sink-inputs 2>/dev/null | awk '
    /^Sink Input #/ { if (line != "") print line; line = ""; next }
    /^\t\t(application\.icon_name|application\.name|media\.role|media\.name|media\.icon_name) = / {
      sub(/^\t\t/, ""); line = line (line == "" ? "" : "; ") $0 }
    END { if (line != "") print line }'
}

# Fails unless every media stream of the program on the server ($1 streams
# at least, libmpv's among them when $2 is "mpv") carries what the sound file
# engine's does: its client, icon, name and role. libmpv's is the one that
# names an icon of its own (after its client name).
check_streams() {
  local streams line property
  for _ in $(seq 1 100); do
    streams=$(sink_inputs)
    if (($(grep -c . <<<"$streams") >= $1)) && { [[ "${2:-}" != mpv ]] || grep -q 'media.icon_name' <<<"$streams"; }; then
      break
    fi
    sleep 0.05
  done
  (($(grep -c . <<<"$streams") >= $1)) || fail "$1 sound streams expected, found: $streams"
  [[ "${2:-}" != mpv ]] || grep -q 'media.icon_name = "announcer"' <<<"$streams" ||
    fail "no stream of libmpv's named announcer: $streams"
  while read -r line; do
    for property in 'application.name = "announcer"' 'application.icon_name = "announcer"' \
      'media.name = "Media"' 'media.role = "announcement"'; do
      grep -qF "$property" <<<"$line" || fail "a stream lacks $property: $line"
    done
  done <<<"$streams"
}

# True when window $1's icon is the icon theme's "announcer" (the installed
# one) within 5 s: the pictures built into the program have a 20-pixel size,
# which the theme has not. The window paints with those and takes the
# theme's once it has painted.
theme_icon() {
  local sizes deadline=$((SECONDS + 5))
  while ((SECONDS < deadline)); do
    sizes=$(xprop -len 100000000 -id "$1" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)')
    grep -q 'Icon (128 x 128)' <<<"$sizes" && ! grep -q 'Icon (20 x 20)' <<<"$sizes" && return 0
    sleep 0.1
  done
  return 1
}
