#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs first_sample against a private PulseAudio server whose default sink is
# a null sink, on a private X server, so the figures come from a real sound
# server and nothing of the user's session is touched.
#
#   bench/first_sample.sh [build folder=build] [runs=7] [wav|mp3] [mpv options] [seed]
#
# (an empty mpv options argument "" before a seed)
#
# Needs pulseaudio, pulseaudio-utils (paplay, parec, pactl), xvfb and ffmpeg.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true
program="$build/bench/first_sample"
[[ -x "$program" ]] || { echo "$program is not built" >&2; exit 1; }

source "$root/bench/privatepulse.sh"

xvfb-run -a "$program" "$@"
