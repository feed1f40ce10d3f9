#!/usr/bin/env bash
# The Debian package, made by cpack from the install rules, unpacked into a
# throw-away root with dpkg -x (dpkg -i would change this machine under every
# other test) and started from there by a user who cannot write its program
# folder (as root: the user nobody; otherwise the user running the test, with
# the unpacked program folder made read-only), under a private X server with a
# window manager and a tray host:
# - its control fields: name, version, architecture, maintainer, description,
#   and the runtime package list as its dependencies, which apt can satisfy;
# - every library the program links comes from a package of that list;
# - it holds exactly what install-tree.txt lists;
# - started from its menu entry, the window shows the demo catalogue, and a
#   double-click plays a clip from the user's data folder, seeded on this
#   first start; the program folder stays as it was;
# - started again from its autostart entry, it keeps what the user changed
#   in the data folder, stays hidden in the tray while the schedule plays on,
#   and comes out with a press on the icon;
# - without a tray, the autostart start leaves the window minimised.
# Usage: test_package.sh BUILD_DIR VERSION RUNTIME_PACKAGE_LIST
set -euo pipefail
build="$1"
version="$2"
runtime_list="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../e2e/xsession.sh"
source "$here/installtree.sh"

# The package and its fields.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed"
debs=("$work"/out/*.deb)
((${#debs[@]} == 1)) || fail "cpack made ${#debs[@]} packages"
deb="${debs[0]}"
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == announcer ]] || fail "package name '$(field Package)'"
[[ "$(field Version)" == "$version" ]] || fail "version '$(field Version)', not $version"
[[ "$(field Architecture)" == "$(dpkg --print-architecture)" ]] ||
  fail "architecture '$(field Architecture)'"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@]+@[^\>]+\>$ ]] || fail "maintainer '$(field Maintainer)'"
(($(field Description | wc -l) >= 2)) || fail "no long description"
depends=$(grep -v -E '^\s*(#|$)' "$runtime_list" | paste -sd, | sed 's/,/, /g')
[[ "$(field Depends)" == "$depends" ]] || fail "depends on '$(field Depends)', not '$depends'"
apt-get install --simulate -o Debug::NoLocking=1 "$deb" >"$work/apt.log" 2>&1 ||
  fail "apt cannot satisfy the package's dependencies"
[[ "$(dpkg-deb -c "$deb" | awk '{print $2}' | sort -u)" == "root/root" ]] ||
  fail "files in the package not owned by root"

root="$work/root"
dpkg -x "$deb" "$root"
check_tree "$root" "$here/install-tree.txt"
program_dir="$root/opt/announcer"

# Every library the program and its engine modules link directly comes from
# a runtime package. Debian 12 merges /lib into /usr/lib, and dpkg knows each
# file under one of the two names.
for binary in announcer announcer-mpv.so announcer-sound.so announcer-espeak.so; do
  declare -A library_path=()
  while read -r library _ path _; do
    library_path[$library]="$path"
  done < <(ldd "$program_dir/$binary")
  paths=()
  for library in $(objdump -p "$program_dir/$binary" | awk '/NEEDED/ {print $2}'); do
    path="${library_path[$library]:-}"
    [[ -n "$path" && "$path" != "not" ]] || fail "$binary: $library is not found"
    paths+=("$path" "${path#/usr}" "/usr${path#/usr}")
  done
  owners=$(dpkg -S "${paths[@]}" 2>/dev/null || true)
  for library in $(objdump -p "$program_dir/$binary" | awk '/NEEDED/ {print $2}'); do
    path="${library_path[$library]#/usr}"
    package=$(awk -v a="$path" -v b="/usr$path" '$2 == a || $2 == b {sub(/:.*/, "", $1); print $1; exit}' <<<"$owners")
    [[ -n "$package" ]] || fail "$binary: no package owns $path"
    grep -qx "$package" "$runtime_list" || fail "$binary: $library comes from $package, not in the runtime list"
  done
  unset library_path
done

# A user of the café PC: not root, with a home of their own, who cannot
# write the program folder.
chmod 755 "$work"
home="$work/home"
mkdir -p "$home"
private_runtime
if (($(id -u) == 0)); then
  chown -R nobody:nogroup "$home" "$work/run"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
  chmod -R a-w "$program_dir"
  as_user=()
fi
data="$home/.local/share/announcer"
start_xvfb
start_openbox
start_trayer
trayer_pid=${pids[-1]}

# Starts the Exec line of desktop entry $1 as that user; its PID in $app.
start_entry() {
  local exec_line
  exec_line=$(sed -n 's/^Exec=//p' "$1")
  # shellcheck disable=SC2086 # the Exec line's words
  (cd / && exec "${as_user[@]}" \
    env HOME="$home" PATH="$root/usr/bin:$PATH" LC_ALL=C.UTF-8 $exec_line) \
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
listing() { (cd "$1" && find . | LC_ALL=C sort); }
installed=$(listing "$program_dir")

# First start, from the menu: the window, and a seeded data folder whose
# clips the catalogue plays.
start_entry "$root/usr/share/applications/announcer.desktop"
w=$(window_of "$app")
[[ -n "$w" ]] || fail "no window appeared"
[[ -f "$data/lumo.ini" && -f "$data/timer.ini" && -d "$data/tool/自定义" ]] ||
  fail "the data folder was not seeded"
cmp -s "$data/voice/欢迎光临.wav" "$program_dir/voice/欢迎光临.wav" || fail "the clips were not seeded"
# The first entry of the first group, 欢迎光临: its place on the voice list.
xdotool mousemove --window "$w" 52 85 click --repeat 2 --delay 80 1
wait_open "$app" "$data/voice/欢迎光临.wav" || fail "a double-click did not play the seeded clip"
close_and_wait "$app" "$w"
[[ "$(listing "$program_dir")" == "$installed" ]] || fail "the program folder changed"

# The user changes the data folder: a clip goes, an entry plays in a moment.
rm "$data/voice/新会员.wav"
due=$(date -d '+4 seconds' +%H:%M:%S)
printf '[%s]\n261215:00000000=%s\n' "$due" "$data/voice/即将下机.wav" >>"$data/timer.ini"

# From the autostart entry: hidden in the tray, playing the schedule.
start_entry "$root/usr/share/announcer/announcer-autostart.desktop"
wait_open "$app" "$data/voice/即将下机.wav" || fail "the scheduled entry did not play"
[[ -z "$(shown "$app")" ]] || fail "the autostart start showed its window"
tray=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n1 || true)
[[ -n "$tray" ]] || fail "no tray icon"
[[ ! -e "$data/voice/新会员.wav" ]] || fail "a clip the user removed came back"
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
echo "1 passed, 0 failed"
