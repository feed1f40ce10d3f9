#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program (installing what is missing) and starts it on the demo
# program folder build/demo/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/tools/setup.sh"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run.sh: no display to show the window on; run it under a virtual X server: xvfb-run -a ./run.sh" >&2
  exit 1
fi
exec "$root/build/demo/announcer"
