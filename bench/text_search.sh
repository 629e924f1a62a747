#!/usr/bin/env bash
# The text search beside ripgrep (and grep), in two parts.
#
# The tree: 5,000 generated text files of 2 to 200 KB (about 200 MB; sizes spread evenly
# on a log scale), "needle" in 20 of them. `kob C: '*.TXT' /TNEEDLE /ONA` in list mode,
# with C: the tree and the ZIDID.COM beside kob (searched inside kob), against
# `rg -l -i -F NEEDLE -g '*.txt'`: both list the files that hold the text in either case,
# and the script checks that they list the same files.
#
# The file: a generated 1 GB text, 1.1 M lines of random words with the marker once, in
# the last line. The text searcher's own searches (zidid.com) against rg: `-e TEXT FILE`
# (first match, either case) and `-flox TEXT @LIST` (every matching line, either case)
# against `rg -c -i -F`, and `-floxr REGEX @LIST` (PCRE2, case as written, every matching
# line) against `rg -c REGEX` for regular expressions of several shapes; the counts of
# matching lines are checked to agree first. zidid.com writes every matching line with its
# number to zidid.out, which rg -c does not: the column "rg -n >file" times rg writing the
# same lines with their numbers to a file (whole lines, where zidid.com writes at most 256
# bytes of each), and the last column gives the ratios to it.
#
# Each search is timed RUNS times (default 5) after a warm-up run, with the cache warm (in
# the tree, kob's and rg's runs alternate); the tables give the median wall time and the
# median CPU time (user + system) and the ratios to rg of both. On a busy machine the CPU
# times are the steadier figures.
#
#   bash bench/text_search.sh [BIN_DIR]
#
# Without an argument it builds kob and zidid.com in build/release. rg (Debian ripgrep) is
# skipped with a message when it is not installed. PARTS="tree file" chooses the parts.
# The data are written to a temporary directory (TMPDIR, else /tmp) and removed at the end.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-5}
parts=${PARTS:-tree file}
bin=${1:-}
if [ -z "$bin" ]; then
  cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKOB_TESTS=OFF >/dev/null
  cmake --build "$root/build/release" --target kob zidid >/dev/null
  bin=$root/build/release/bin
fi
bin=$(realpath "$bin")
zidid=$bin/zidid.com
kob=$bin/kob
have_rg=1
if ! command -v rg >/dev/null; then
  have_rg=0
  echo "rg is not installed (Debian package ripgrep): its column and the ratios are skipped"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zidid-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
# median wall and CPU seconds of a command run in $work: "WALL CPU"
measure() {
  local walls=() cpus=() line
  (cd "$work" && "$@" >/dev/null 2>&1) || true
  for ((i = 0; i < runs; i++)); do
    line=$({ TIMEFORMAT='%R %U %S'; time (cd "$work" && "$@" >/dev/null 2>&1 || true); } 2>&1)
    read -r wall user sys <<<"$line"
    walls+=("$wall")
    cpus+=("$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')")
  done
  local wall cpu
  wall=$(printf '%s\n' "${walls[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
  cpu=$(printf '%s\n' "${cpus[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
  echo "$wall $cpu"
}

# The same for two commands, their runs alternated so that a change in the machine's load
# falls on both: "WALL CPU WALL CPU"
measure_both() {
  local -a walls1=() cpus1=() walls2=() cpus2=()
  local line wall user sys
  local split
  (cd "$work" && eval "$1" >/dev/null 2>&1) || true
  (cd "$work" && eval "$2" >/dev/null 2>&1) || true
  for ((i = 0; i < runs; i++)); do
    line=$({ TIMEFORMAT='%R %U %S'; time (cd "$work" && eval "$1" >/dev/null 2>&1 || true); } 2>&1)
    read -r wall user sys <<<"$line"
    walls1+=("$wall")
    cpus1+=("$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')")
    line=$({ TIMEFORMAT='%R %U %S'; time (cd "$work" && eval "$2" >/dev/null 2>&1 || true); } 2>&1)
    read -r wall user sys <<<"$line"
    walls2+=("$wall")
    cpus2+=("$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')")
  done
  local middle=$(((runs + 1) / 2))
  echo "$(printf '%s\n' "${walls1[@]}" | sort -n | sed -n "${middle}p")" \
    "$(printf '%s\n' "${cpus1[@]}" | sort -n | sed -n "${middle}p")" \
    "$(printf '%s\n' "${walls2[@]}" | sort -n | sed -n "${middle}p")" \
    "$(printf '%s\n' "${cpus2[@]}" | sort -n | sed -n "${middle}p")"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

# The tree: log-uniform sizes, the needle in the middle of every 250th file.
tree_part() {
  local tree=$work/tree
  echo "Writing 5,000 files to $tree ..."
  perl -e '
    my @w = qw(the of and to in is you that it he was for on are as with his they at be
      this have from or one had by word but not what all were we when your can said there
      use an each which she do how their if will up other about out many then them these);
    srand(26);
    for my $i (0 .. 4999) {
      my $dir = sprintf("%s/d%02d/e%02d", $ARGV[0], $i % 50, int($i / 50) % 10);
      system("mkdir", "-p", $dir) unless -d $dir;
      my $size = int(2048 * 100 ** rand());
      my $text = "";
      while (length($text) < $size) {
        $text .= join(" ", map { $w[rand @w] } 1 .. (8 + int(rand(12)))) . "\n";
      }
      substr($text, int(length($text) / 2), 6) = "needle" if $i % 250 == 7;
      open(my $f, ">", "$dir/f$i.txt") or die; print $f $text; close $f;
    }' "$tree"
  find "$tree" -type f -exec cat {} + >/dev/null  # into the cache
  echo "$(find "$tree" -type f | wc -l) files, $(du -sb "$tree" | cut -f1) bytes; $runs runs each"
  local kob_files rg_files
  kob_files=$(cd "$tree" && KOB_DRIVES="C=$tree" "$kob" C: '*.TXT' /TNEEDLE /ONA 2>/dev/null |
    awk '{print tolower($NF)}' | sed 's|^c:||; s|\\|/|g' | sort)
  echo "kob /TNEEDLE: $(grep -c . <<<"$kob_files") files"
  if ((have_rg)); then
    rg_files=$(cd "$tree" && rg -l -i -F NEEDLE -g '*.txt' . | sed 's|^\.||' | sort)
    echo "rg -l -i -F: $(grep -c . <<<"$rg_files") files"
    [ "$kob_files" = "$rg_files" ] && echo "the same files" || echo "THE FILES DIFFER"
  fi
  echo
  printf '%-28s %-16s %-16s %s\n' "search (wall s / cpu s)" kob rg "kob/rg wall, cpu"
  local k r ratios="-" both
  local kob_command="KOB_DRIVES='C=$tree' '$kob' C: '*.TXT' /TNEEDLE /ONA"
  r="-"
  if ((have_rg)); then
    # kob and rg alternate, so that the machine's load weighs on both alike
    read -r -a both <<<"$(measure_both "$kob_command" "rg -l -i -F NEEDLE -g '*.txt' '$tree'")"
    k="${both[0]} ${both[1]}"
    r="${both[2]} ${both[3]}"
    ratios="$(ratio "${both[0]}" "${both[2]}"), $(ratio "${both[1]}" "${both[3]}")"
  else
    k=$(measure env KOB_DRIVES="C=$tree" "$kob" C: '*.TXT' /TNEEDLE /ONA)
  fi
  printf '%-28s %-16s %-16s %s\n' "/TNEEDLE over the tree" "${k/ / / }" "${r/ / / }" "$ratios"
  echo
  rm -rf "$tree"
}

file_part() {
text=$work/text.txt
echo "Writing 1.1 M lines of random words to $text ..."
perl -e '
  my @words = qw(the of and to in is you that it he was for on are as with his they at be
    this have from or one had by word but not what all were we when your can said there use
    an each which she do how their if will up other about out many then them these so some
    her would make like him into time has look two more write go see number no way could
    people my than first water been call who oil its now find long down day did get come
    made may part over new sound take only little work know place year live me back give
    most very after thing our just name good sentence man think say great where help through
    much before line right too mean old any same tell boy follow came want show also around
    form three small set put end does another well large must big even such because turn
    here why ask went men read need land different home us move try kind hand picture again
    change off play spell air away animal house point page letter mother answer found study
    still learn should world high every near add food between own below country plant last
    school father keep tree never start city earth eye light thought head under story saw
    left few while along might close something seem next hard open example begin life always
    those both paper together got group often run important until children side feet car
    mile night walk white sea began grow took river four carry state once book hear stop
    without second later miss idea enough eat face watch far really almost let above girl
    sometimes mountain cut young talk soon list song being leave family quick jump lazy fox
    dog box quiz jazz);
  srand(16);
  for my $i (1 .. 1100000) {
    my $count = 140 + int(rand(86));
    my $line = $words[rand @words];
    $line .= " " . $words[rand @words] for 2 .. $count;
    print $line, "\n";
  }
  print "the end of the text holds the marker zqxjv once\n";
' >"$text"
echo "$text" >"$work/list.lst"
cat "$text" >/dev/null  # into the cache
echo "$(stat -c %s "$text") bytes, $(wc -l <"$text") lines; $runs runs each"
echo

# The answers first: every searcher must find the one line.
(cd "$work" && "$zidid" -e ZQXJV "$text") && code=0 || code=$?
echo "zidid.com -e: exit code $code (1 = found)"
(cd "$work" && "$zidid" -flox ZQXJV @list.lst && sed -n 2p zidid.out | cut -c1-40)
(cd "$work" && "$zidid" -floxr 'zq[x]j+v' @list.lst && sed -n 2p zidid.out | cut -c1-40)
echo "grep -ciF: $(grep -ciF ZQXJV "$text"), grep -cE: $(grep -cE 'zq[x]j+v' "$text")"
if ((have_rg)); then
  echo "rg -c -i -F: $(rg -c -i -F ZQXJV "$text"), rg -c: $(rg -c 'zq[x]j+v' "$text")"
fi
echo

printf '%-28s %-16s %-16s %-16s %-16s %-18s %s\n' "search (wall s / cpu s)" zidid.com grep rg \
  "rg -n >file" "zidid/rg wall, cpu" "zidid/rg -n wall, cpu"
}

# One row: its name, the grep command ("" for none), the rg command, the rg command that
# writes the lines as zidid.com does ("" for none), then zidid.com's.
row() {
  local name=$1 grep_command=$2 rg_command=$3 rg_lines_command=$4
  shift 4
  local z g r n
  z=$(measure "$@")
  g="-"
  [ -n "$grep_command" ] && g=$(measure bash -c "$grep_command")
  r="-"
  n="-"
  local ratios="-" lines_ratios="-"
  if ((have_rg)); then
    r=$(measure bash -c "$rg_command")
    ratios="$(ratio "${z% *}" "${r% *}"), $(ratio "${z#* }" "${r#* }")"
    if [ -n "$rg_lines_command" ]; then
      n=$(measure bash -c "$rg_lines_command")
      lines_ratios="$(ratio "${z% *}" "${n% *}"), $(ratio "${z#* }" "${n#* }")"
    fi
  fi
  printf '%-28s %-16s %-16s %-16s %-16s %-18s %s\n' "$name" "${z/ / / }" "${g/ / / }" "${r/ / / }" \
    "${n/ / / }" "$ratios" "$lines_ratios"
}

# The number of matching lines of zidid.out.
found_lines() { grep -cE '^ +[0-9]+: ' "$work/zidid.out" || true; }

file_rows() {
  row "-e TEXT FILE" "grep -ciF ZQXJV text.txt" "rg -c -i -F ZQXJV text.txt" "" \
    "$zidid" -e ZQXJV text.txt
  row "-flox TEXT @LIST" "" "rg -c -i -F ZQXJV text.txt" \
    "rg -n -i -F ZQXJV text.txt >rg.out" "$zidid" -flox ZQXJV @list.lst
  local expression
  for expression in 'zq[x]j+v' 'foo|bar|baz' 'zqxjv|qwzkx|jvqzx' '.*needle' '[a-z]+ing\b' \
    '\w+@\w+\.com'; do
    (cd "$work" && "$zidid" -floxr "$expression" @list.lst)
    local counts="zidid $(found_lines)"
    ((have_rg)) && counts+=", rg $(cd "$work" && rg -c "$expression" text.txt || echo 0)"
    echo "  $expression: matching lines $counts"
    row "-floxr '$expression'" "" "rg -c '$expression' text.txt" \
      "rg -n '$expression' text.txt >rg.out" "$zidid" -floxr "$expression" @list.lst
  done
}

for part in $parts; do
  case $part in
    tree) tree_part ;;
    file) file_part; file_rows ;;
  esac
done
