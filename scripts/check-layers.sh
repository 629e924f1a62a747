#!/usr/bin/env bash
# Fails when a file of a program folder includes a header of a folder that is not below
# it. The folders, lowest first, are the build's own list (KOB_FOLDERS in CMakeLists.txt);
# each may include its own headers and those of the folders before it, never those of a
# folder after it or of one not listed.
set -euo pipefail
cd "$(dirname "$0")/.."
read -ra layers <<<"$(sed -nE 's/^set\(KOB_FOLDERS (.*)\)$/\1/p' CMakeLists.txt)"
[ ${#layers[@]} -gt 0 ] || { echo "check-layers: no KOB_FOLDERS in CMakeLists.txt" >&2; exit 1; }
status=0
for ((i = 0; i < ${#layers[@]}; i++)); do
  folder=${layers[i]}
  allowed=" ${layers[*]:0:i+1} "
  while IFS= read -r f; do
    [ -f "$f" ] || continue
    while IFS=: read -r line target; do
      top=${target%%/*}
      if [ "$top" = "$target" ] || [[ "$allowed" != *" $top "* ]]; then
        echo "$f:$line: includes \"$target\", which is not in $folder/ or a folder below it"
        status=1
      fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$f" \
               | sed -E 's/^([0-9]+):[^"]*"([^"]*)".*/\1:\2/')
  done < <(git ls-files -co --exclude-standard "$folder/*.cpp" "$folder/*.h")
done
exit $status
