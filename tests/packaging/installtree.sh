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
    link:*)
      [[ -L "$file" && "$(readlink "$file")" == "${kind#link:}" ]] ||
        fail "$path: not a link to ${kind#link:}"
      [[ -e "$file" ]] || fail "$path: the link leads nowhere"
      ;;
    *) fail "$path: unknown kind $kind" ;;
    esac
    # Everyone may read what is installed; nobody but its owner may change it.
    if [[ ! -L "$file" ]]; then
      local mode
      mode=$(stat -c '%a' "$file")
      (((8#$mode & 8#444) == 8#444 && (8#$mode & 8#022) == 0)) || fail "$path: mode $mode"
    fi
  done <"$table"
}
