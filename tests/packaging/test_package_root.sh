#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package installed into a clean Debian 12 root (debootstrap, minbase,
# from Debian's archive) without its recommendations, as
# `apt install --no-install-recommends` puts it on a new PC, and the program
# started there as root, under a private X server, playing into a private
# PulseAudio server:
# - what its Depends bring in is enough for dpkg to install it, and apt can
#   add what it recommends;
# - libmpv is not there, and still the window shows, with the installed
#   icon theme's picture, and a double-click plays a clip from root's data
#   folder, seeded on this first start, on a stream that carries the
#   program's client, icon, name and role;
# - nothing the program writes lands outside root's home and the runtime
#   folder: nothing in /usr.
# The roots are cached under $ANNOUNCER_ROOT_CACHE (default
# ~/.cache/announcer-tests/debian-roots): the minbase root once, and a root
# with the package's Depends installed once per Depends field (the newest
# only). A run then mounts an overlay on that root, installs the package and
# starts the program. Skipped (exit 77) where it cannot run: not root, no
# debootstrap, no way to Debian's archive.
# Usage: test_package_root.sh BUILD_DIR
set -euo pipefail
build="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../e2e/xsession.sh"
source "$here/package.sh"

skip() {
  echo "SKIPPED: $*"
  exit 77
}
(($(id -u) == 0)) || skip "a Debian root needs root (chroot, mounts)"
command -v debootstrap >/dev/null || skip "debootstrap is not installed"
mirror="${ANNOUNCER_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
security="${ANNOUNCER_DEBIAN_SECURITY:-http://deb.debian.org/debian-security}"
cache="${ANNOUNCER_ROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/announcer-tests/debian-roots}"
mkdir -p "$cache"

make_deb "$build"
depends=$(dpkg-deb -f "$deb" Depends)

# Runs command $2... chrooted in root $1, with /proc and a fresh /dev/shm,
# in a mount namespace of its own, so that no mount outlives it.
in_root() {
  unshare -m --propagation private sh -c '
    root=$1; shift
    mount -t proc proc "$root/proc" && mount -t tmpfs tmpfs "$root/dev/shm" &&
      exec chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        DEBIAN_FRONTEND=noninteractive "$@"' sh "$@"
}

# The roots are made under a lock (another test run may be making the same
# one), in a scratch folder renamed into place when complete.
exec 9>"$cache/lock"
flock -w 1800 9 || fail "the root cache stays locked"
base="$cache/bookworm-minbase"
if [[ ! -d "$base" ]]; then
  rm -rf "$base.new"
  echo "Making a minbase Debian 12 root (once)"
  debootstrap --variant=minbase bookworm "$base.new" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -n 5 "$work/debootstrap.log"; rm -rf "$base.new"; skip "debootstrap could not make a root from $mirror"; }
  printf 'deb %s bookworm main\ndeb %s bookworm-updates main\ndeb %s bookworm-security main\n' \
    "$mirror" "$mirror" "$security" >"$base.new/etc/apt/sources.list"
  { in_root "$base.new" apt-get update -qq && in_root "$base.new" apt-get dist-upgrade -y -qq &&
    in_root "$base.new" apt-get clean; } >"$work/upgrade.log" 2>&1 ||
    { tail -n 5 "$work/upgrade.log"; rm -rf "$base.new"; skip "the new root could not be brought up to date"; }
  mv "$base.new" "$base"
fi
key=$(sha256sum <<<"$depends" | cut -c1-16)
deps="$cache/depends-$key"
if [[ ! -d "$deps" ]]; then
  echo "Installing the package's Depends into a copy of the root (once per Depends field)"
  rm -rf "$deps.new"
  cp -a "$base" "$deps.new"
  cp "$deb" "$deps.new/tmp/announcer.deb"
  { in_root "$deps.new" apt-get update -qq &&
    in_root "$deps.new" apt-get install -y --no-install-recommends /tmp/announcer.deb; } \
    >"$work/depends.log" 2>&1 ||
    { tail -n 5 "$work/depends.log"; rm -rf "$deps.new"; skip "apt could not install the Depends from $mirror"; }
  grep -E 'newly installed|additional disk space' "$work/depends.log" >"$deps.new/announcer-footprint.txt" || true
  in_root "$deps.new" dpkg --purge announcer >/dev/null
  in_root "$deps.new" apt-get clean
  rm "$deps.new/tmp/announcer.deb"
  for old in "$cache"/depends-*; do
    [[ "$old" == "$deps.new" ]] || rm -rf "$old"
  done
  mv "$deps.new" "$deps"
fi
flock -u 9
echo "The package with its Depends in a clean root: $(tr '\n' ' ' <"$deps/announcer-footprint.txt")"

# The cached root seen through an overlay: every change goes to $upper, so
# that what the program writes shows there, and the cache stays as it was.
upper="$work/upper"
mkdir -p "$upper" "$work/overlay" "$work/merged" "$work/pulse"
# The command that runs command $1... in the overlaid root, with the private
# PulseAudio server's folder at /run/pulse-test, in a mount namespace of its
# own: in_overlay runs it, exec_in_overlay becomes it (for a start in the
# background whose PID is then the program's).
overlay_command=(unshare -m --propagation private sh -c '
  deps=$1 upper=$2 scratch=$3 merged=$4 pulse=$5; shift 5
  mount -t overlay overlay -o "lowerdir=$deps,upperdir=$upper,workdir=$scratch" "$merged" &&
    mkdir -p "$merged/run/pulse-test" && mount --bind "$pulse" "$merged/run/pulse-test" &&
    mount -t proc proc "$merged/proc" && mount -t tmpfs tmpfs "$merged/dev/shm" &&
    exec chroot "$merged" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"'
  sh "$deps" "$upper" "$work/overlay" "$work/merged" "$work/pulse")
in_overlay() { "${overlay_command[@]}" "$@"; }
exec_in_overlay() { exec "${overlay_command[@]}" "$@"; }
cp "$deb" "$upper/announcer.deb"
in_overlay apt-get install --simulate /announcer.deb >"$work/apt.log" 2>&1 ||
  fail "apt cannot install the package's Recommends"
grep -q '^Inst libmpv2 ' "$work/apt.log" || fail "apt would not add libmpv2 with the Recommends"
echo "Its Recommends would add: $(grep 'newly installed' "$work/apt.log")"
in_overlay dpkg -i /announcer.deb >"$work/dpkg.log" 2>&1 ||
  fail "dpkg cannot install the package on what its Depends brought in"
! in_overlay dpkg -s libmpv2 >/dev/null 2>&1 || fail "libmpv2 is installed without the Recommends"
in_overlay mkdir -p -m 700 /run/user/0
rm "$upper/announcer.deb"
written() { (cd "$upper" && find . -mindepth 1 | LC_ALL=C sort); }
installed=$(written)

start_xvfb
start_openbox
start_pulse "$work/pulse/native"
# The program as root, from the menu entry's command, in the root.
exec_in_overlay env DISPLAY="$DISPLAY" XDG_RUNTIME_DIR=/run/user/0 \
  PULSE_SERVER=unix:/run/pulse-test/native LANG=C.UTF-8 announcer >"$work/app.log" 2>&1 &
app=$!
pids+=("$app")
w=$(window_of "$app")
[[ -n "$w" ]] || fail "no window appeared"
theme_icon "$w" || fail "the window icon is not the installed icon theme's"
[[ -f "$upper/root/.local/share/announcer/voice/欢迎光临.wav" ]] || fail "root's data folder was not seeded"
xdotool mousemove --window "$w" 52 85 click --repeat 2 --delay 80 1
opened=""
for _ in $(seq 1 200); do
  opened=$(ls -l "/proc/$app/fd" 2>/dev/null | grep -F "/root/.local/share/announcer/voice/欢迎光临.wav" || true)
  [[ -n "$opened" ]] && break
  sleep 0.05
done
[[ -n "$opened" ]] || fail "a double-click did not play the clip from root's data folder"
check_streams 1
# Speech too: 试听 (preview) on the speech tab speaks the text there.
xdotool mousemove --window "$w" 332 18 click 1 sleep 0.5 mousemove --window "$w" 504 292 click 1
for _ in $(seq 1 200); do
  sink_inputs | grep -q 'media.name = "Speech"' && break
  sleep 0.05
done
sink_inputs | grep 'media.name = "Speech"' | grep -q 'application.name = "announcer"' ||
  fail "the preview did not speak: $(sink_inputs)"
close_and_wait "$app" "$w"

# What the program wrote: root's data folder and settings, the runtime
# folder's lock and socket; nothing else.
new=$(comm -13 <(echo "$installed") <(written))
outside=$(grep -vE '^\./root(/|$)|^\./run(/|$)' <<<"$new" || true)
[[ -z "$outside" ]] || fail "the program wrote outside root's home and the runtime folder: $outside"
echo "The program wrote $(grep -c . <<<"$new") files and folders, all in /root and /run"
echo "1 passed, 0 failed"
