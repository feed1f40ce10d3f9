#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs speech_preview against a private PulseAudio server whose default sink
# is a null sink, so the figures come from a real sound server and nothing of
# the user's session is touched.
#
#   bench/speech_preview.sh [build folder=build] [runs=7]
#
# Needs pulseaudio, pulseaudio-utils (parec, pactl) and espeak-ng.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true
program="$build/bench/speech_preview"
[[ -x "$program" ]] || { echo "$program is not built" >&2; exit 1; }

source "$root/bench/privatepulse.sh"

"$program" "$@"
