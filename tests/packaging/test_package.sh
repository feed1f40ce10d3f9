#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, made by cpack from the install rules, checked as
# Debian's tools check a package, then unpacked into a throw-away root with
# dpkg -x (dpkg -i would change this machine under every other test; the
# install into a clean Debian root is test_package_root) and started from
# there by a user who cannot write it (as root: the user nobody; otherwise
# the user running the test, with the unpacked root made read-only), under a
# private X server with a window manager and a tray host, playing into a
# private PulseAudio server:
# - its control fields: name, version (the changelog's newest), architecture,
#   maintainer, description; its dependencies: every library the program and
#   the two modules loaded at every start link, versioned, in Depends, and
#   libmpv's module's in Recommends only, every package named known to apt,
#   and apt can satisfy them here;
# - lintian finds no error and no warning (what else it says is printed);
# - it holds exactly what install-tree.txt lists, the program reads the
#   reading lexicon where it is installed, its metainfo and menu entry
#   validate together (appstreamcli validate-tree), and its manual page
#   documents every option of the program and every argument the desktop
#   entries pass;
# - the program and its modules are hardened as Debian's builds are: full
#   RELRO with BIND_NOW, a PIE program, the stack protector, fortified calls;
# - started from its menu entry, the window shows the demo catalogue with the
#   icon theme's picture, and a double-click plays a clip from the user's
#   data folder, seeded on this first start; nothing under /usr changes;
# - started again from its autostart entry, it keeps what the user changed
#   in the data folder, stays hidden in the tray while the schedule plays a
#   clip and a .wma (libmpv's), whose streams carry the same client, icon,
#   name and role, and comes out with a press on the icon;
# - without a tray, the autostart start leaves the window minimised.
# Usage: test_package.sh BUILD_DIR VERSION SOURCE_DIR
set -euo pipefail
build="$1"
version="$2"
source="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../e2e/xsession.sh"
source "$here/installtree.sh"
source "$here/package.sh"

make_deb "$build"
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == announcer ]] || fail "package name '$(field Package)'"
[[ "$(field Version)" == "$version" ]] || fail "version '$(field Version)', not $version"
[[ "$(field Architecture)" == "$(dpkg --print-architecture)" ]] ||
  fail "architecture '$(field Architecture)'"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@]+@[^\>]+\>$ ]] || fail "maintainer '$(field Maintainer)'"
(($(field Description | wc -l) >= 2)) || fail "no long description"
[[ "$(dpkg-deb -c "$deb" | awk '{print $2}' | sort -u)" == "root/root" ]] ||
  fail "files in the package not owned by root"

# Lintian, as a Debian archive would run it: errors and warnings fail; the
# informational and pedantic tags and the overrides are shown.
lint=0
LC_ALL=C.UTF-8 lintian --fail-on error,warning --display-info --pedantic --show-overrides \
  --no-cfg "$deb" >"$work/lintian.log" 2>&1 || lint=$?
grep -E '^[A-Z]: ' "$work/lintian.log" >&2 || true
((lint != 2)) || fail "lintian reports errors or warnings"
((lint == 0)) || fail "lintian did not run: $(tail -n 3 "$work/lintian.log")"

root="$work/root"
dpkg -x "$deb" "$root"
check_tree "$root" "$here/install-tree.txt"
# The reading lexicon is found where the package puts it, in share/announcer.
reading=$(HOME="$work" "$root/usr/bin/announcer" --reading 银行 2>&1) || fail "--reading failed: $reading"
[[ "$reading" == "yin2 hang2" ]] || fail "the installed lexicon was not read: 银行 reads as '$reading'"
report=$(appstreamcli validate-tree --no-net --no-color "$root" 2>&1) ||
  fail "the metainfo and the menu entry do not validate together: $report"
! grep -E '^ *[EW]: ' <<<"$report" || fail "AppStream errors or warnings in the tree"
zcat "$root/usr/share/doc/announcer/changelog.gz" >"$work/changelog"
[[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" == "$version" ]] ||
  fail "the changelog's newest entry is not $version"
grep -q "<release version=\"$version\"" "$root"/usr/share/metainfo/*.metainfo.xml ||
  fail "the metainfo's release is not $version"
man_page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$root/usr/share/man/man1/announcer.1.gz" 2>/dev/null)
# Every option the program takes (as its --help lists them, with no display),
# and every argument its desktop entries pass.
options=$(env -u DISPLAY HOME="$work" "$root/usr/bin/announcer" --help) || fail "--help failed"
for argument in $(grep -oE -- '--[a-z][a-z-]*' <<<"$options" | sort -u) \
  $(sed -n 's/^Exec=[^ ]*//p' "$root"/usr/share/applications/*.desktop "$root"/usr/share/announcer/*.desktop); do
  grep -qF -- "$argument" <<<"$man_page" || fail "the manual page does not mention $argument"
done

# The dependencies. dpkg-shlibdeps names each library's package with the
# oldest version that has the symbols used; Debian 12 merges /lib into
# /usr/lib, and dpkg knows each file under one of the two names.
owner() {
  local path="${1#/usr}" package
  package=$(dpkg -S "$path" "/usr$path" 2>/dev/null | awk -F': ' 'NR == 1 {sub(/:.*/, "", $1); print $1}')
  [[ -n "$package" ]] || fail "no package owns $1"
  echo "$package"
}
# The packages of the libraries binary $1 links directly.
libraries_of() {
  local linked library path
  linked=$(ldd "$1")
  for library in $(objdump -p "$1" | awk '/NEEDED/ {print $2}'); do
    path=$(awk -v l="$library" '$1 == l {print $3}' <<<"$linked")
    [[ -n "$path" && "$path" != "not" ]] || fail "$1: $library is not found"
    owner "$path"
  done
}
# True when dependency field $1 names package $2 on its own, with a version.
has() {
  local entry
  while read -r entry; do
    [[ "$entry" == "$2 (>= "*")" ]] && return 0
    # dpkg-shlibdeps leaves a library unversioned where every symbol used
    # is in its first version (libxcb1's are).
    [[ "$entry" == "$2" && "$2" == libxcb1 ]] && return 0
  done < <(sed 's/, /\n/g' <<<"$1")
  return 1
}
depends=$(field Depends)
recommends=$(field Recommends)
# The program and every module but libmpv's, which only some users need.
binaries=(bin/announcer $(cd "$root/usr" && ls lib/announcer/*.so))
for binary in "${binaries[@]}"; do
  for package in $(libraries_of "$root/usr/$binary" | sort -u); do
    if [[ "$binary" == */announcer-mpv.so ]]; then
      has "$depends" "$package" || has "$recommends" "$package" ||
        fail "announcer-mpv.so links a library of $package, in neither Depends nor Recommends"
    else
      has "$depends" "$package" || fail "$binary links a library of $package, not in Depends: $depends"
    fi
  done
done
has "$recommends" libmpv2 || fail "libmpv2 is not recommended: $recommends"
# Opened by name when the feature that needs them is first used, not linked.
for library in libmicrohttpd12 libqrencode4 libarchive13 libxcb-keysyms1; do
  grep -qE "(^|, )$library(,|\$)" <<<"$depends" || fail "$library is not in Depends: $depends"
done
! grep -qE '(^|, )libmpv2' <<<"$depends" || fail "libmpv2 in Depends"
grep -qF 'fonts-wqy-zenhei | fonts-wqy-microhei | fonts-noto-cjk' <<<"$depends" ||
  fail "the fonts are not alternatives: $depends"
named=($(printf '%s, %s, %s' "$depends" "$recommends" "$(field Suggests)" | sed 's/([^)]*)//g; s/[,|]/ /g'))
known=$(apt-cache show --no-all-versions "${named[@]}" 2>/dev/null | sed -n 's/^Package: //p' | sort -u)
for package in "${named[@]}"; do
  grep -qx -- "$package" <<<"$known" || fail "apt knows no package $package"
done
apt-get install --simulate -o Debug::NoLocking=1 "$deb" >"$work/apt.log" 2>&1 ||
  fail "apt cannot satisfy the package's dependencies"

# Hardened as Debian builds are: what readelf reads back from each binary.
fortified=0
for binary in "${binaries[@]}"; do
  file="$root/usr/$binary"
  dynamic=$(readelf -dW "$file")
  grep -qE '\(FLAGS\) +.*BIND_NOW|\(FLAGS_1\) +Flags:.* NOW' <<<"$dynamic" || fail "$binary: no BIND_NOW"
  readelf -lW "$file" | grep -q GNU_RELRO || fail "$binary: no RELRO"
  imports=$(readelf --dyn-syms -W "$file" | awk '$7 == "UND" {print $8}')
  grep -q '^__stack_chk_fail' <<<"$imports" || fail "$binary: no stack protector"
  fortified=$((fortified + $(grep -cE '^__[a-z0-9_]+_chk@' <<<"$imports" || true)))
done
readelf -dW "$root/usr/bin/announcer" | grep -qE '\(FLAGS_1\) +Flags:.* PIE' ||
  fail "the program is not a PIE"
((fortified > 0)) || fail "no fortified call in the program or its modules"

# A user of the café PC: not root, with a home of their own, who cannot
# write the installed files.
chmod 755 "$work"
home="$work/home"
mkdir -p "$home"
private_runtime
start_pulse "$work/pulse/native"
if (($(id -u) == 0)); then
  chown -R nobody:nogroup "$home" "$work/run"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
  chmod -R a-w "$root"
  as_user=()
fi
data="$home/.local/share/announcer"
start_xvfb
start_openbox
start_trayer
trayer_pid=${pids[-1]}

# Starts the Exec line of desktop entry $1 as that user, the unpacked root's
# programs and icons first; its PID in $app.
start_entry() {
  local exec_line
  exec_line=$(sed -n 's/^Exec=//p' "$1")
  # shellcheck disable=SC2086 # the Exec line's words
  (cd / && exec "${as_user[@]}" \
    env HOME="$home" PATH="$root/usr/bin:$PATH" XDG_DATA_DIRS="$root/usr/share:/usr/share" \
    PULSE_SERVER="unix:$pulse_socket" LC_ALL=C.UTF-8 $exec_line) \
    >>"$work/app.log" 2>&1 &
  app=$!
  pids+=("$app")
}
# True while process $1 has the file $2 open.
has_open() { ls -l "/proc/$1/fd" 2>/dev/null | grep -qF -- "-> $2"; }
wait_open() {
  for _ in $(seq 1 200); do
    has_open "$1" "$2" && return 0
    sleep 0.05
  done
  return 1
}
listing() { (cd "$1" && find . -printf '%p %s %m\n' | LC_ALL=C sort); }
installed=$(listing "$root/usr")

# First start, from the menu: the window, and a seeded data folder whose
# clips the catalogue plays.
start_entry "$root/usr/share/applications/"*.desktop
w=$(window_of "$app")
[[ -n "$w" ]] || fail "no window appeared"
[[ -f "$data/lumo.ini" && -f "$data/timer.ini" && -d "$data/tool/自定义" ]] ||
  fail "the data folder was not seeded"
cmp -s "$data/voice/欢迎光临.wav" "$root/usr/share/announcer/voice/欢迎光临.wav" ||
  fail "the clips were not seeded"
theme_icon "$w" || fail "the window icon is not the icon theme's"
# The first entry of the first group, 欢迎光临: its place on the voice list.
xdotool mousemove --window "$w" 52 85 click --repeat 2 --delay 80 1
wait_open "$app" "$data/voice/欢迎光临.wav" || fail "a double-click did not play the seeded clip"
check_streams 1
close_and_wait "$app" "$w"
[[ "$(listing "$root/usr")" == "$installed" ]] || fail "something under /usr changed"

# The user changes the data folder: a clip goes, a clip and a .wma play in a
# moment.
rm "$data/voice/新会员.wav"
ffmpeg -v error -f lavfi -i sine=frequency=440:duration=3 -c:a wmav2 "$data/tone.wma"
due=$(date -d '+4 seconds' +%H:%M:%S)
later=$(date -d '+6 seconds' +%H:%M:%S)
printf '[%s]\n261215:00000000=%s\n[%s]\n261215:00000001=%s\n' \
  "$due" "$data/voice/即将下机.wav" "$later" "$data/tone.wma" >>"$data/timer.ini"

# From the autostart entry: hidden in the tray, playing the schedule.
start_entry "$root/usr/share/announcer/announcer-autostart.desktop"
wait_open "$app" "$data/voice/即将下机.wav" || fail "the scheduled entry did not play"
[[ -z "$(shown "$app")" ]] || fail "the autostart start showed its window"
tray=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n1 || true)
[[ -n "$tray" ]] || fail "no tray icon"
[[ ! -e "$data/voice/新会员.wav" ]] || fail "a clip the user removed came back"
wait_open "$app" "$data/tone.wma" || fail "the scheduled .wma did not play"
check_streams 1 mpv
xdotool mousemove --window "$tray" 5 5 click 1
w=$(window_of "$app")
[[ -n "$w" ]] || fail "a press on the tray icon did not show the window"
close_and_wait "$app" "$w"

# Without a tray host the autostart start minimises the window.
kill "$trayer_pid"
wait "$trayer_pid" 2>/dev/null || true
start_entry "$root/usr/share/announcer/announcer-autostart.desktop"
w=""
for _ in $(seq 1 200); do
  w=$(xdotool search --all --pid "$app" --name "$app_title" 2>/dev/null | head -n1 || true)
  [[ -n "$w" ]] && xprop -id "$w" WM_STATE 2>/dev/null | grep -q Iconic && break
  sleep 0.05
done
xprop -id "$w" WM_STATE 2>/dev/null | grep -q Iconic || fail "the window is not minimised"
close_and_wait "$app" "$w"
[[ "$(listing "$root/usr")" == "$installed" ]] || fail "something under /usr changed"
echo "1 passed, 0 failed"
