#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up figures beside a plain Qt Widgets tab window with one Chinese label
# (bench/minimal_qt): time from process start to the window mapped and to its
# first drawing on the screen (the first X damage inside it), and resident
# memory once idle (the engines loaded), for the program on an empty program
# folder and on the demo program folder. With "big", a catalogue of 200,000
# clips as well (50 sections of 100 folders of 40 empty clips); with
# "million", a million clips (1,000 folders of 1,000) catalogued two ways: by
# their folders, and by a key per clip. The trees are made first (the
# million in about a minute). With another build folder (say, of the code
# before a change), its program runs every case too, in rows marked
# "(other)". Runs alternate between the kinds so that load on the machine
# falls on all alike; the ratios are to the reference's medians.
#   bench/startup.sh [build-dir] [runs] [idle-seconds] [big|million|-] [other-build-dir]
# Needs a bare X display: run it under xvfb-run -a.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
runs="${2:-7}"
idle="${3:-3}"
large="${4:-}"
other="${5:+$(cd "$5" && pwd)}"
probe="$build/bench/windowshown"
reference="$build/bench/minimal_qt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

program_folder() { # folder [build]: the program and its engine modules, nothing else
  mkdir -p "$1"
  cp "${2:-$build}/src/app/announcer" "${2:-$build}"/src/app/announcer-*.so "$1/"
}
program_folder "$work/empty"
cp -r "$build/demo" "$work/demo"
program_folder "$work/demo"

declare -A shown painted rss
kinds=(reference empty demo)
case "$large" in
  big)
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
    ;;
  million)
    program_folder "$work/tree"
    program_folder "$work/keys"
    (cd "$work" && python3 - <<'PY'
import os
tree, keys = [], []
for f in range(1000):
    folder = f'lib/s{f}'
    os.makedirs(folder, exist_ok=True)
    tree += [f'[分组{f}]', f'k{f}=.\\..\\lib\\s{f}\\']
    keys.append(f'[分组{f}]')
    for i in range(1000):
        open(f'{folder}/语音 {i}.wav', 'w').close()
        keys.append(f'语音 {i}=.\\..\\lib\\s{f}\\语音 {i}.wav')
for name, lines in (('tree', tree), ('keys', keys)):
    open(f'{name}/lumo.ini', 'w', encoding='utf-8').write('\r\n'.join(lines) + '\r\n')
PY
    )
    kinds+=(tree keys)
    ;;
esac
# The other build's program in a copy of each case's folder (its files hard
# links, so a million clips copy at once; the program replaces files, never
# writes into them).
if [[ -n "$other" ]]; then
  for kind in "${kinds[@]:1}"; do
    cp -al "$work/$kind" "$work/$kind-other"
    rm -f "$work/$kind-other"/announcer*
    program_folder "$work/$kind-other" "$other"
    kinds+=("$kind-other")
  done
fi
for ((i = 0; i < runs; i++)); do
  for kind in "${kinds[@]}"; do
    case $kind in
      reference) cmd=("$reference") ;;
      *) cmd=("$work/$kind/announcer") ;;
    esac
    line=$("$probe" --idle "$idle" "${cmd[@]}")
    shown[$kind]+="$(sed -E 's/.*shown_ms=([0-9.]+).*/\1/' <<<"$line") "
    painted[$kind]+="$(sed -E 's/.*painted_ms=([0-9.]+).*/\1/' <<<"$line") "
    rss[$kind]+="$(sed -E 's/.*rss_kib=([0-9]+).*/\1/' <<<"$line") "
  done
done

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ref_shown=$(median <<<"${shown[reference]}")
ref_painted=$(median <<<"${painted[reference]}")
ref_kib=$(median <<<"${rss[reference]}")
printf '%-42s %10s %7s %12s %7s %14s %7s\n' "" "shown (ms)" "ratio" "painted (ms)" "ratio" \
  "idle RSS (MiB)" "ratio"
for kind in "${kinds[@]}"; do
  ms=$(median <<<"${shown[$kind]}")
  paint=$(median <<<"${painted[$kind]}")
  kib=$(median <<<"${rss[$kind]}")
  case ${kind%-other} in
    reference) name="plain Qt tab window (reference)" ;;
    empty) name="announcer, empty program folder" ;;
    demo) name="announcer, demo program folder" ;;
    big) name="announcer, 200,000 clips" ;;
    tree) name="announcer, 1,000,000 clips by folder" ;;
    keys) name="announcer, 1,000,000 keys" ;;
  esac
  [[ "$kind" == *-other ]] && name="$name (other)"
  printf '%-42s %10.0f %6.2fx %12.0f %6.2fx %14.1f %6.2fx\n' "$name" "$ms" \
    "$(bc -l <<<"$ms / $ref_shown")" "$paint" "$(bc -l <<<"$paint / $ref_painted")" \
    "$(bc -l <<<"$kib / 1024")" "$(bc -l <<<"$kib / $ref_kib")"
done
echo "medians of $runs runs; each run's first paint (ms):"
for kind in "${kinds[@]}"; do echo "  $kind: ${painted[$kind]}"; done
