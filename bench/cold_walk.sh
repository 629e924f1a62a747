#!/usr/bin/env bash
# The first search after boot: kob's walk beside `fdfind -HI` and `find -xdev` with the
# page cache dropped before every run (`echo 3 > /proc/sys/vm/drop_caches`, so root only;
# skipped otherwise). Two trees: a generated one of FILES files (default 200,000 in about
# 20,000 directories, names of mixed length and case) and /usr. Each round runs the three
# once, in turn, on each tree; the table gives the median wall time of RUNS rounds
# (default 5) and kob's ratios to both. First the hits are checked: kob lists the files
# (and links to files) whose names match, outside directories named with a leading dot,
# which is what the check's find lists; on the generated tree fd and find list as many.
#
#   bash bench/cold_walk.sh [KOB]
#
# Without an argument it builds kob in build/release. TREES="generated usr" chooses the
# trees. The generated tree is written to a temporary directory (TMPDIR, else /tmp) and
# removed at the end.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-5}
files=${FILES:-200000}
trees=${TREES:-generated usr}
if [ "$(id -u)" != 0 ] || [ ! -w /proc/sys/vm/drop_caches ]; then
  echo "cold_walk: dropping the page cache needs root; skipped"
  exit 0
fi
fd=$(command -v fdfind || command -v fd || true)
if [ -z "$fd" ]; then
  echo "cold_walk: fd is not installed (Debian package fd-find); skipped"
  exit 0
fi
kob=${1:-}
if [ -z "$kob" ]; then
  cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKOB_TESTS=OFF >/dev/null
  cmake --build "$root/build/release" --target kob >/dev/null
  kob=$root/build/release/bin/kob
fi
kob=$(realpath "$kob")

work=$(mktemp -d "${TMPDIR:-/tmp}/cold-walk.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/run"  # kob's current directory, outside both trees

# The generated tree: 20 top directories, 10 below each, 10 below those, 9 below those,
# the files spread evenly over all of them; one in 16 is named REPORT*.TXT in some case.
make_tree() {
  perl -e '
    my ($root, $files) = @ARGV;
    srand(1995);
    my @extensions = qw(txt ini c h Doc md log dat json cpp);
    my @directories = ($root);
    my @level = ($root);
    for my $fanout (20, 10, 10, 9) {
      my @next;
      for my $parent (@level) {
        for my $i (0 .. $fanout - 1) {
          my $directory = "$parent/Dir" . scalar(@next) . ($i % 3 ? "x" : "_Lib");
          mkdir $directory or die "$directory: $!";
          push @next, $directory;
        }
      }
      push @directories, @next;
      @level = @next;
    }
    for my $f (0 .. $files - 1) {
      my $name = "";
      for (1 .. 3 + int(rand(18))) {
        my $letter = chr(97 + int(rand(26)));
        $name .= rand() < 0.25 ? uc $letter : $letter;
      }
      $name = ($f % 32 ? "Report" : "report") . $name if $f % 16 == 0;
      my $path = $directories[$f % @directories] . "/$name." . $extensions[$f % 10];
      open(my $file, ">", $path) or die "$path: $!";
      close $file;
    }' "$1" "$2"
  sync
}

drop_caches() {
  sync
  echo 3 >/proc/sys/vm/drop_caches
}

# The three searches of one tree for one pattern; the host glob is the DOS one in lower
# case. Each prints one path a line.
search_kob() { (cd "$work/run" && KOB_DRIVES="C=$1" "$kob" "C:$2" 2>/dev/null | grep -F 'C:\'); }
search_fd() { "$fd" -HI -t f -i -g "$3" "$1"; }
search_find() { find "$1" -xdev -type f -iname "$3"; }

# seconds of wall time of one cold run
cold_seconds() {
  drop_caches
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

rows=()
for tree in $trees; do
  case $tree in
    generated)
      dir=$work/tree
      mkdir "$dir"
      echo "Writing $files files to $dir ..."
      make_tree "$dir" "$files"
      pattern=REPORT*.TXT
      ;;
    usr)
      dir=/usr
      pattern=*.H
      ;;
    *) echo "unknown tree $tree" >&2; exit 2 ;;
  esac
  glob=$(tr 'A-Z' 'a-z' <<<"$pattern")
  k=$(search_kob "$dir" "$pattern" | wc -l)
  f=$(search_fd "$dir" "$pattern" "$glob" | wc -l)
  n=$(search_find "$dir" "$pattern" "$glob" | wc -l)
  x=$(find "$dir" -xdev -name '.?*' -prune -o -xtype f -iname "$glob" -print | wc -l)
  echo "$dir, $pattern: kob $k, fd -t f $f, find -type f $n, the same as kob's $x files"
  [ "$k" = "$x" ] || echo "THE HITS DIFFER"
  if [ "$tree" = generated ] && { [ "$k" != "$f" ] || [ "$k" != "$n" ]; }; then
    echo "THE COUNTS DIFFER"
  fi
  ks=() fs=() ns=()
  for ((i = 0; i < runs; i++)); do
    ks+=("$(cold_seconds search_kob "$dir" "$pattern" "$glob")")
    fs+=("$(cold_seconds search_fd "$dir" "$pattern" "$glob")")
    ns+=("$(cold_seconds search_find "$dir" "$pattern" "$glob")")
    echo "  round $((i + 1)): kob ${ks[-1]}, fd ${fs[-1]}, find ${ns[-1]}"
  done
  km=$(median "${ks[@]}") fm=$(median "${fs[@]}") nm=$(median "${ns[@]}")
  rows+=("$(printf '%-12s %8s %8s %8s %8s %9s' "$tree" "$km" "$fm" "$nm" \
    "$(ratio "$km" "$fm")" "$(ratio "$km" "$nm")")")
  [ "$tree" = generated ] && rm -rf "$dir"
done
echo
echo "median wall seconds of $runs cold runs (page cache dropped before each)"
printf '%-12s %8s %8s %8s %8s %9s\n' tree kob fd find kob/fd kob/find
printf '%s\n' "${rows[@]}"
