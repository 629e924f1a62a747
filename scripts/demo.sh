#!/usr/bin/env bash
# Builds kob and runs it on a real search: every C++ source of this checkout, as drive C:
# mapped onto the checkout. With a terminal the Browser opens; otherwise the list is printed.
# Only the list reaches standard output: the installation and the build report on
# standard error, so that `bash scripts/demo.sh | head` shows the hits.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/packages.sh run
{
  cmake -S . -B build/release -G Ninja -DKOB_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
  cmake --build build/release -j "$(nproc)"
} >&2
export KOB_DRIVES="C=$PWD"
if [ $# -eq 0 ]; then set -- '*.CPP' '*.H' 'C:' '/ONA'; fi
exec build/release/bin/kob "$@"
