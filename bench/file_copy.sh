#!/usr/bin/env bash
# The copy of one large file through kob's copy (the one the Browser's Alt+C and Alt+V
# use, reached here through COMMAND.COM's COPY, which starts in a few milliseconds)
# beside `cp FILE DEST && sync DEST`, which also puts the copy on the disk, and plain cp.
# Each round runs the three once, alternated, on a fresh destination; the table gives the
# median wall time of RUNS rounds (default 7) and the ratio kob / (cp && sync).
#
#   bash bench/file_copy.sh [COMMAND.COM]
#
# SIZE_MB (default 1024) sets the file's size. The file is written with random bytes to
# a temporary directory (TMPDIR, else /tmp) and removed at the end.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-7}
size=${SIZE_MB:-1024}
command=${1:-}
if [ -z "$command" ]; then
  cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKOB_TESTS=OFF >/dev/null
  cmake --build "$root/build/release" --target command_com >/dev/null
  command=$root/build/release/bin/command.com
fi
command=$(realpath "$command")

work=$(mktemp -d "${TMPDIR:-/tmp}/copy-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "Writing $size MB of random bytes to $work/BIG.DAT ..."
head -c "${size}M" /dev/urandom >"$work/BIG.DAT"
sync

# seconds of wall time of one run of the command line, the destination removed first
timed() {
  rm -f "$work/COPY.DAT"
  sync
  local start end
  start=$(date +%s.%N)
  (cd "$work" && eval "$1") >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

kob_line="KOB_DRIVES='C=$work' '$command' /c COPY BIG.DAT COPY.DAT"
declare -a kob cpsync cp
for ((i = 0; i < runs; i++)); do
  kob+=("$(timed "$kob_line")")
  cpsync+=("$(timed "cp BIG.DAT COPY.DAT && sync COPY.DAT")")
  cp+=("$(timed "cp BIG.DAT COPY.DAT")")
done
timed "$kob_line" >/dev/null
cmp -s "$work/BIG.DAT" "$work/COPY.DAT" || { echo "kob's copy differs"; exit 1; }
k=$(printf '%s\n' "${kob[@]}" | median)
s=$(printf '%s\n' "${cpsync[@]}" | median)
c=$(printf '%s\n' "${cp[@]}" | median)
printf '%-28s %8s\n' "copy of $size MB" "seconds"
printf '%-28s %8.3f\n' "kob (COMMAND.COM COPY)" "$k" "cp && sync" "$s" "cp" "$c"
printf '%-28s %8.2f\n' "kob / (cp && sync)" "$(echo "$k / $s" | bc -l)"
