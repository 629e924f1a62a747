#!/usr/bin/env bash
# Builds everything and passes every test: style, unit and end-to-end tests under
# ASan and UBSan, every fuzz target for a short fixed run, the benchmarks built, and the
# Debian package made and checked.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/packages.sh
bash scripts/check-style.sh
bash scripts/check-layers.sh
jobs=$(nproc)

cmake -S . -B build/test -G Ninja -DKOB_SANITIZE=ON -DKOB_TESTS=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

# Fuzz targets: prove they build and start, seeded with their corpus.
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DKOB_FUZZ=ON -DKOB_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++
cmake --build build/fuzz -j "$jobs"
for f in build/fuzz/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f"); name=${name#fuzz_}
  corpus=fuzz/corpus/$name
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzz $name"
  "$f" -runs="${KOB_FUZZ_RUNS:-20000}" -max_len=65536 -timeout=10 "$work" >/dev/null 2>"$work.log" \
    || { tail -40 "$work.log"; exit 1; }
  rm -rf "$work" "$work.log"
done

# Benchmarks: built in release; their figures are measured by hand, not asserted.
cmake -S . -B build/release -G Ninja -DKOB_BENCH=ON -DKOB_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$jobs"

# The Debian package of the release build, and what it holds.
rm -f build/release/kob_*.deb
(cd build/release && cpack -G DEB)
bash scripts/check-package.sh build/release/kob_*.deb
echo "All tests passed."
