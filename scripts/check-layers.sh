#!/usr/bin/env bash
# Fails when a file of a program folder includes a header of a folder it does not use.
# The folders and the folders each may use are the build's own table, the
# kob_folder_library rows of CMakeLists.txt. A file may include the headers of its own
# folder and of the folders on its row, in either form: "search/options.h" and
# <search/options.h> are the same include. A quoted include names its folder; an include
# in angle brackets whose first part is no directory of the checkout is a system header.
# Also fails on a row that names a folder none of its files includes, so that the table
# (and the README's drawing of it) stays the real graph.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A uses    # folder -> " used folders "
declare -A needed  # "folder used" -> set once a file of folder includes used
folders=()
while read -r folder used; do
  folders+=("$folder")
  uses[$folder]=" $used "
done < <(sed -nE 's/^kob_folder_library\(([a-z_]+)[[:space:]]*(USES[[:space:]]+)?([a-z_ ]*)\).*$/\1 \3/p' \
           CMakeLists.txt)
[ ${#folders[@]} -gt 0 ] || { echo "check-layers: no kob_folder_library rows in CMakeLists.txt" >&2; exit 1; }

top_directories=" $(find . -mindepth 1 -maxdepth 1 -type d -printf '%f ') "
status=0
for folder in "${folders[@]}"; do
  files=$(find "$folder" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
  while IFS= read -r f; do
    [ -f "$f" ] || continue
    while read -r line form target; do
      top=${target%%/*}
      if [ "$form" = "<" ] && { [ "$top" = "$target" ] || [[ "$top_directories" != *" $top "* ]]; }; then
        continue
      fi
      if [ "$top" = "$target" ]; then
        echo "$f:$line: includes \"$target\" without its folder"
        status=1
      elif [ "$top" != "$folder" ] && [[ "${uses[$folder]}" != *" $top "* ]]; then
        echo "$f:$line: includes $target, but $folder/ uses only:${uses[$folder]}(CMakeLists.txt)"
        status=1
      else
        needed["$folder $top"]=1
      fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$f" \
               | sed -E 's/^([0-9]+):[^<"]*([<"])([^>"]*)[>"].*/\1 \2 \3/')
  done <<<"$files"
  for used in ${uses[$folder]}; do
    if [ -z "${needed["$folder $used"]:-}" ]; then
      echo "CMakeLists.txt: $folder uses $used, but no file of $folder/ includes a header of it"
      status=1
    fi
  done
done
exit $status
