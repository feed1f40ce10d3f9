#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Accessibility figures: how long a screen reader's queries keep the GUI
# thread busy with a voice list of 200,000 clips, the program's list beside a
# plain QListView of the same rows as Qt exposes it. Starts its own D-Bus
# session with the AT-SPI registry and X display.
#   bench/accessibility.sh [build-dir] [runs]
# Needs at-spi2-core, python3-dbus, xvfb.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
runs="${2:-5}"
here="$(cd "$(dirname "$0")" && pwd)"
if [[ -z "${ANNOUNCER_A11Y_SESSION:-}" ]]; then
  exec env ANNOUNCER_A11Y_SESSION=1 dbus-run-session -- xvfb-run -a "$0" "$@"
fi
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
for kind in ours stock; do
  "$build/bench/a11y_list" "$kind" 2>/dev/null &
  pid=$!
  echo "== $kind"
  /usr/bin/python3 "$here/atspi_queries.py" a11y_list "$runs" || true
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
