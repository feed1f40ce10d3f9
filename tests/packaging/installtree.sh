# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the packaging tests: check_tree ROOT TABLE checks that ROOT holds
# exactly what TABLE lists, each entry of its kind. Expects a fail function.

# Width and height of a PNG file, from its header.
png_size() {
  local width height
  [[ "$(od -An -c -j1 -N3 "$1" | tr -d ' ')" == PNG && "$(od -An -c -j12 -N4 "$1" | tr -d ' ')" == IHDR ]] ||
    return 1
  read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$1")
  echo "${width}x${height}"
}

# True when file $1 is gzip-compressed as Debian wants: the best compression,
# and no file name or time in the header (so that the same input always
# gives the same bytes).
debian_gzip() {
  local header
  header=($(od -An -tu1 -N10 "$1")) || return 1
  ((header[0] == 31 && header[1] == 139 && (header[3] & 8) == 0 && header[8] == 2)) &&
    ((header[4] + header[5] + header[6] + header[7] == 0)) && gzip -t "$1"
}

check_tree() {
  local root="$1" table="$2" path kind listed actual
  listed=$(grep -v -E '^\s*(#|$)' "$table" | awk '{print $1}' | LC_ALL=C sort)
  actual=$(cd "$root" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort)
  if [[ "$listed" != "$actual" ]]; then
    diff <(echo "$listed") <(echo "$actual") >&2 || true
    fail "the tree differs from the table (< table only, > tree only)"
  fi
  while read -r path kind; do
    [[ -z "$path" || "$path" == \#* ]] && continue
    local file="$root/$path"
    [[ ! -L "$file" ]] || fail "$path: a symbolic link"
    case "$kind" in
    dir) [[ -d "$file" && ! -L "$file" ]] || fail "$path: not a folder" ;;
    exec) [[ -f "$file" && -x "$file" && ! -L "$file" ]] || fail "$path: not an executable file" ;;
    file) [[ -f "$file" && -s "$file" && ! -L "$file" ]] || fail "$path: not a file with content" ;;
    empty) [[ -f "$file" && ! -s "$file" ]] || fail "$path: not an empty file" ;;
    desktop)
      [[ -f "$file" ]] || fail "$path: missing"
      desktop-file-validate "$file" || fail "$path: not a valid desktop entry"
      ;;
    png:*)
      actual=$(png_size "$file") || fail "$path: not a PNG"
      [[ "$actual" == "${kind#png:}x${kind#png:}" ]] || fail "$path: $actual, not ${kind#png:}"
      ;;
    metainfo)
      local report
      report=$(appstreamcli validate --no-net --no-color "$file" 2>&1) ||
        fail "$path: not valid AppStream metainfo: $report"
      ! grep -E '^[EW]:' <<<"$report" || fail "$path: AppStream errors or warnings"
      ;;
    man)
      debian_gzip "$file" || fail "$path: not compressed as Debian wants"
      local warnings
      warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null) ||
        fail "$path: man cannot render it"
      [[ -z "$warnings" ]] || fail "$path: the manual page has warnings: $warnings"
      ;;
    changelog)
      debian_gzip "$file" || fail "$path: not compressed as Debian wants"
      zcat "$file" | dpkg-parsechangelog -l- -S Version >/dev/null 2>&1 ||
        fail "$path: not a Debian changelog"
      ;;
    *) fail "$path: unknown kind $kind" ;;
    esac
    # Everyone may read what is installed; nobody but its owner may change it.
    local mode
    mode=$(stat -c '%a' "$file")
    (((8#$mode & 8#444) == 8#444 && (8#$mode & 8#022) == 0)) || fail "$path: mode $mode"
  done <"$table"
}
