#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy's naming and complexity checks (.clang-tidy) on the lines a
# change touches: those that differ from the branch's merge base with main
# (or with BASE, when given), committed or not. Needs build/ configured (its
# compile_commands.json). Exits non-zero on a finding.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
base_ref="${1:-main}"
if ! base=$(git merge-base HEAD "$base_ref" 2>/dev/null); then
  echo "check-tidy: no merge base with $base_ref; nothing to check"
  exit 0
fi
tidy_diff=$(command -v clang-tidy-diff-14.py || command -v clang-tidy-diff || true)
if [[ -z "$tidy_diff" ]]; then
  echo "check-tidy: clang-tidy is not installed (apt-get install clang-tidy)" >&2
  exit 1
fi
diff=$(git diff -U0 "$base" -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
if [[ -z "$diff" ]]; then
  echo "check-tidy: no changed lines"
  exit 0
fi
out=$(printf '%s\n' "$diff" | "$tidy_diff" -p1 -path build -quiet -j "$(nproc)" 2>&1 || true)
if grep -q 'warning:' <<<"$out"; then
  grep 'warning:' <<<"$out" | sed "s|^$root/||" | sort -u >&2
  echo "check-tidy: the findings above are on lines this change touches (rules: docs/design.md)" >&2
  exit 1
fi
echo "check-tidy: the changed lines pass"
