#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal
# build, once under AddressSanitizer and UndefinedBehaviorSanitizer with clang
# (which also runs the fuzz targets for a short bounded time).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs="$(nproc)"

./scripts/build.sh
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 300

CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DHERON_SANITIZE=ON -DHERON_FUZZ=ON -DHERON_BENCHMARKS=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs" --timeout 300

for fuzzer in build-sanitize/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name="$(basename "$fuzzer")"
  corpus="build-sanitize/fuzz/corpus_$name"
  mkdir -p "$corpus"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
  echo "fuzzing $name for 20 s"
  ASAN_OPTIONS=detect_leaks=0 "$fuzzer" -max_total_time=20 -timeout=5 "$corpus" 2>&1 | tail -n 3
done
