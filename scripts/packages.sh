#!/usr/bin/env bash
# Installs the Debian packages that are missing, of one of two sets:
#   bash scripts/packages.sh        the build, the tests, the fuzzers, the shells the tests
#                                   run and the Debian package (scripts/test.sh)
#   bash scripts/packages.sh run    only what building and running kob needs (scripts/demo.sh)
# Its messages go to standard error.
set -euo pipefail
run_packages=(cmake ninja-build g++ pkg-config libncurses-dev libpcre2-dev libarchive-dev
  zip            # the packer companion ZIP.EXE
  less vim-tiny)  # the pager and the editor behind the companions BRZ.COM and Q.EXE
if [ "${1:-}" = run ]; then
  packages=("${run_packages[@]}")
else
  packages=("${run_packages[@]}" clang libclang-rt-14-dev clang-format
    libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev
    unzip arj p7zip-full libarchive-tools xz-utils bzip2 zstd attr zsh fish
    dosbox  # runs real DOS programs (an MZ .EXE, a 16-bit .COM) in their tests
    dpkg-dev file binutils groff-base man-db)  # the Debian package and its manual page
fi
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}" >&2
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq >&2 || true
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >&2
fi
