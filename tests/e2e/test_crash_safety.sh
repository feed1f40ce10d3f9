#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under its own Xvfb and window manager, killed with SIGKILL
# at random moments while entries are added, saved and deleted through its
# window; after every kill "timer.ini" must hold every entry the window showed
# (crash_safety.py says what is checked).
# Usage: test_crash_safety.sh ANNOUNCER_BINARY INIFILE_DUMP [KILLS [SEED]]
# KILLS defaults to $ANNOUNCER_CRASH_KILLS, else 30; SEED to a random one,
# printed so that a failing run can be repeated.
set -euo pipefail
binary="$1"
dump="$2"
kills="${3:-${ANNOUNCER_CRASH_KILLS:-30}}"
seed=()
if [[ -n "${4:-}" ]]; then seed=(--seed "$4"); fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xsession.sh"
start_xvfb
private_runtime
start_openbox

mkdir "$work/run-data"
python3 "$here/crash_safety.py" --binary "$binary" --dump "$dump" --work "$work/run-data" \
  --kills "$kills" ${seed[@]+"${seed[@]}"} || fail "see above"
