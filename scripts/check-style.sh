#!/usr/bin/env bash
# Fails when a tracked source file breaks .clang-format or .editorconfig.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
mapfile -t sources < <(git ls-files -co --exclude-standard '*.cpp' '*.h')
if ((${#sources[@]})); then
  clang-format --dry-run -Werror "${sources[@]}" || status=1
fi
# .editorconfig: final newline, no trailing blanks (Markdown excepted), no tabs in code.
while IFS= read -r f; do
  [ -f "$f" ] || continue
  case "$f" in *.md|*.zip|*.arj|*.arc|*.pak|*.lzh|*.zoo|*.sqz|*.rar|*.exe|*.bin|*.cfg|*/corpus/*|*/fixtures/*) continue ;; esac
  if [ -s "$f" ] && [ "$(tail -c1 "$f" | xxd -p)" != "0a" ]; then
    echo "$f: no newline at end of file"; status=1
  fi
  if grep -nE '[[:blank:]]+$' "$f" >/dev/null; then
    echo "$f: trailing whitespace"; grep -nE '[[:blank:]]+$' "$f" | head -3; status=1
  fi
  case "$f" in *.cpp|*.h|CMakeLists.txt|*.cmake|*.sh)
    if grep -nP '\t' "$f" >/dev/null; then echo "$f: tab character"; status=1; fi ;;
  esac
done < <(git ls-files -co --exclude-standard)
exit $status
