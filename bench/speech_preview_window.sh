#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The first speech preview of the installed program as a user starts it: the
# build installed as the package lays it out (into a scratch root), started
# through its launcher under a private X server with a window manager, on a
# private PulseAudio server with a null sink; 试听 clicked at set moments
# after the window shows, with the page cache warm and cold
# (speech_preview_window.py says what is measured).
#
#   bench/speech_preview_window.sh [build folder=build] [runs=5] [cases]
#
# Needs xvfb, openbox, xdotool, pulseaudio, pulseaudio-utils, python3.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
runs="${2:-5}"
cases="${3:-}"

source "$root/tests/e2e/xsession.sh"
source "$root/bench/privatepulse.sh"
trap 'cleanup_private_pulse; cleanup' EXIT
start_xvfb
start_openbox

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; exit 1; }
python3 "$root/bench/speech_preview_window.py" "$work/root/usr/bin/announcer" "$runs" "$cases"
