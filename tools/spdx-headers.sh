#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Gives every source file the repository tracks its licence line,
# "SPDX-License-Identifier: GPL-3.0-or-later", in the file's own comment
# syntax: the first line of C++ files (// ...), of CMake files, Python
# files and scripts (# ..., after the #! line where there is one), and of the
# manual page's source (.\" ...). Files that have the line are left alone,
# so running it again after new files came in adds theirs only.
#   tools/spdx-headers.sh           # adds the missing lines
#   tools/spdx-headers.sh --check   # lists the files without one; non-zero if any
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
check=0
[[ "${1:-}" == --check ]] && check=1
identifier="SPDX-License-Identifier: GPL-3.0-or-later"

# The comment that opens a line in file $1; empty for files that take none.
comment_of() {
  case "$1" in
  *.cpp | *.h | *.h.in) echo "//" ;;
  CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.py | .ci/run) echo "#" ;;
  *.1.in) echo '.\"' ;;
  esac
}

missing=()
while IFS= read -r -d '' file; do
  comment=$(comment_of "$file")
  [[ -n "$comment" && -f "$file" ]] || continue
  head -n 3 "$file" | grep -qF "$identifier" && continue
  missing+=("$file")
  ((check)) && continue
  line="$comment $identifier"
  if [[ "$(head -c 2 "$file")" == "#!" ]]; then
    { head -n 1 "$file"; echo "$line"; tail -n +2 "$file"; } >"$file.spdx"
  else
    { echo "$line"; cat "$file"; } >"$file.spdx"
  fi
  chmod --reference="$file" "$file.spdx"
  mv "$file.spdx" "$file"
done < <(git ls-files -z)

if ((check)); then
  if ((${#missing[@]})); then
    printf '%s\n' "${missing[@]}" >&2
    echo "spdx-headers: the files above have no licence line; run tools/spdx-headers.sh" >&2
    exit 1
  fi
else
  echo "spdx-headers: ${#missing[@]} files given their licence line"
fi
