#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up figures beside a minimal Qt Widgets program (a tab widget with one
# Chinese label in the same font): time from process start to the window
# mapped, and resident memory once idle (the engines loaded), for the program
# on an empty program folder and on the demo program folder, and with "big"
# on a catalogue of 200,000 clips as well (50 sections of 100 folders of 40
# empty clips, made first). Runs alternate between the kinds so that load on
# the machine falls on all alike.
#   bench/startup.sh [build-dir] [runs] [idle-seconds] [big]
# Needs a bare X display: run it under xvfb-run -a.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
runs="${2:-7}"
idle="${3:-3}"
big="${4:-}"
probe="$build/bench/windowshown"
reference="$build/bench/minimal_qt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

program_folder() { # folder: the program and its engine modules, nothing else
  mkdir -p "$1"
  cp "$build/src/app/announcer" "$build"/src/app/announcer-*.so "$1/"
}
program_folder "$work/empty"
cp -r "$build/demo" "$work/demo"
cp "$build/src/app/announcer" "$build"/src/app/announcer-*.so "$work/demo/"

declare -A shown rss
kinds=(reference empty demo)
if [[ "$big" == big ]]; then
  program_folder "$work/big"
  (cd "$work/big" && python3 - <<'PY'
import os
lines = []
for s in range(50):
    lines.append(f'[分组{s}]')
    for f in range(100):
        folder = f'lib/s{s}/f{f}'
        os.makedirs(folder, exist_ok=True)
        lines.append(f'k{f}=.\\lib\\s{s}\\f{f}\\')
        for i in range(40):
            open(f'{folder}/语音 {i}.wav', 'w').close()
open('lumo.ini', 'w', encoding='utf-8').write('\r\n'.join(lines) + '\r\n')
PY
  )
  kinds+=(big)
fi
for ((i = 0; i < runs; i++)); do
  for kind in "${kinds[@]}"; do
    case $kind in
      reference) cmd=("$reference") ;;
      *) cmd=("$work/$kind/announcer") ;;
    esac
    line=$("$probe" --idle "$idle" "${cmd[@]}")
    shown[$kind]+="$(sed -E 's/.*shown_ms=([0-9.]+).*/\1/' <<<"$line") "
    rss[$kind]+="$(sed -E 's/.*rss_kib=([0-9]+).*/\1/' <<<"$line") "
  done
done

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ref_ms=$(median <<<"${shown[reference]}")
ref_kib=$(median <<<"${rss[reference]}")
printf '%-34s %10s %8s %14s %8s\n' "" "shown (ms)" "ratio" "idle RSS (MiB)" "ratio"
for kind in "${kinds[@]}"; do
  ms=$(median <<<"${shown[$kind]}")
  kib=$(median <<<"${rss[$kind]}")
  case $kind in
    reference) name="minimal Qt program (reference)" ;;
    empty) name="announcer, empty program folder" ;;
    demo) name="announcer, demo program folder" ;;
    big) name="announcer, 200,000 clips" ;;
  esac
  printf '%-34s %10.0f %7.2fx %14.1f %7.2fx\n' "$name" "$ms" "$(bc -l <<<"$ms / $ref_ms")" \
    "$(bc -l <<<"$kib / 1024")" "$(bc -l <<<"$kib / $ref_kib")"
done
echo "medians of $runs runs; each run's figures (ms): "
for kind in "${kinds[@]}"; do echo "  $kind: ${shown[$kind]}"; done
