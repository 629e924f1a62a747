#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the companions' defaults need,
# when any is missing.
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev libncurses-dev libvterm-dev libpcre2-dev
  libarchive-dev zip unzip arj p7zip-full libarchive-tools xz-utils bzip2 zstd attr zsh fish
  less vim-tiny  # the pager and the editor behind the companions BRZ.COM and Q.EXE
  dosbox  # runs real DOS programs (an MZ .EXE, a 16-bit .COM)
  dpkg-dev file binutils groff-base man-db)  # the Debian package and its manual page
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
