#!/usr/bin/env bash
# Checks the Debian package of a release build: its files (dpkg-deb -c), its control
# fields (dpkg-deb -I), and, unpacked, its manual page and its kob.
#   bash scripts/check-package.sh build/release/kob_<version>_<arch>.deb
set -euo pipefail
deb=$1
fail() { echo "check-package: $*" >&2; exit 1; }

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/kob ./usr/bin/vavari ./usr/share/man/man1/kob.1.gz \
  ./usr/share/man/man1/vavari.1.gz ./usr/share/doc/kob/copyright \
  ./usr/share/kob/shell/kob.bash ./usr/share/kob/shell/kob.zsh ./usr/share/kob/shell/kob.fish \
  ./usr/libexec/kob/command.com ./usr/libexec/kob/zidid.com ./usr/libexec/kob/rorevu.com \
  ./usr/libexec/kob/zip.exe ./usr/libexec/kob/brz.com ./usr/libexec/kob/q.exe \
  ./usr/libexec/kob/shez.exe; do
  grep -qxF "$path" <<<"$contents" || fail "missing $path"
done
# only kob and vavari are commands: no companion may shadow a program on PATH
extra=$(grep -E '^\./usr/bin/[^/]+$' <<<"$contents" | grep -vxE '\./usr/bin/(kob|vavari)' || true)
[ -z "$extra" ] || fail "unexpected in /usr/bin: $extra"
outside=$(grep -vE '^\./(usr/.*)?$' <<<"$contents" || true)
[ -z "$outside" ] || fail "outside /usr: $outside"

dpkg-deb -I "$deb" >/dev/null
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kob ] || fail "Package: $(field Package)"
[ -n "$(field Version)" ] || fail "no Version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Section)" = utils ] || fail "Section: $(field Section)"
[ -n "$(field Description)" ] || fail "no Description"
long=$(field Description | awk 'length($0) >= 80' || true)
[ -z "$long" ] || fail "Description lines of 80 characters or more: $long"
depends=$(field Depends)
recommends=$(field Recommends)
grep -qE '(^|, )zip($|[ ,])' <<<"$recommends" || fail "Recommends: $recommends"
grep -qE '(^|, )dosbox($|[ ,])' <<<"$recommends" || fail "Recommends: $recommends"
# every shared library the executables need comes from a package it depends on
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work"
needed=$(for f in "$work"/usr/bin/* "$work"/usr/libexec/kob/*; do
  objdump -p "$f" | awk '/NEEDED/ {print $2}'; done | sort -u)
declare -A wanted=([libncursesw.so.6]=libncursesw6 [libpcre2-8.so.0]=libpcre2-8-0)
for lib in "${!wanted[@]}"; do
  if grep -qxF "$lib" <<<"$needed"; then
    grep -qE "(^|, )${wanted[$lib]}(t64)?( |,|$)" <<<"$depends" || fail "Depends lacks ${wanted[$lib]}: $depends"
  fi
done
# the archive library is loaded while kob runs, not linked: the package names it itself
grep -qE '(^|, )libarchive13(t64)?( |,|$)' <<<"$depends" || fail "Depends lacks libarchive13: $depends"
grep -qxF libncursesw.so.6 <<<"$needed" || fail "kob does not link ncursesw"
grep -qxF libpcre2-8.so.0 <<<"$needed" || fail "kob does not link PCRE2"

# the pages render without a warning, and the packaged kob runs
for page in kob vavari; do
  lint=$(gzip -dc "$work/usr/share/man/man1/$page.1.gz" | groff -ww -z -man 2>&1)
  [ -z "$lint" ] || fail "groff ($page.1): $lint"
done
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$work/usr/share/doc/kob/copyright" || fail "copyright is not in the machine-readable format"
"$work/usr/bin/kob" --version | grep -qE '^kob [0-9]+\.[0-9]+\.[0-9]+$' || fail "kob --version"
echo "Package $(basename "$deb"): contents and control fields as expected."
echo "Depends: $depends"
