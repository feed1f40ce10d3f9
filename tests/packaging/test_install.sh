#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The install rules: `cmake --install` into a staging root, with the prefix
# the Debian package uses, lays out exactly what install-tree.txt lists: the
# program in bin/, its modules in lib/announcer/, the seed data and the
# autostart entry in share/announcer/, the menu entry, the metainfo, the
# manual page, the licence and changelog, and the icons.
# Usage: test_install.sh BUILD_DIR
set -euo pipefail
build="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$here/installtree.sh"

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "the install failed"; }
check_tree "$work/root" "$here/install-tree.txt"
echo "1 passed, 0 failed"
