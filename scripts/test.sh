#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal
# build, once under AddressSanitizer and UndefinedBehaviorSanitizer with clang
# (which also runs the fuzz targets for a short bounded time).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs="$(nproc)"

./scripts/build.sh
# The printer tests print through a private CUPS server (skipped without one).
source ./scripts/cups-test-server.sh
heron_cups_start
trap heron_cups_stop EXIT
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 300 | tee build/ctest.log

CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DHERON_SANITIZE=ON -DHERON_FUZZ=ON -DHERON_BENCHMARKS=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs" --timeout 300 | tee build-sanitize/ctest.log

# The fuzz targets run side by side, 20 s each; any crash fails the run.
pids=()
for fuzzer in build-sanitize/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name="$(basename "$fuzzer")"
  corpus="build-sanitize/fuzz/corpus_$name"
  mkdir -p "$corpus"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
  ASAN_OPTIONS=detect_leaks=0 "$fuzzer" -max_total_time=20 -timeout=5 "$corpus" \
    >"build-sanitize/fuzz/$name.log" 2>&1 &
  pids+=("$!:$name")
done
failed=0
for entry in "${pids[@]}"; do
  pid="${entry%%:*}"; name="${entry#*:}"
  if wait "$pid"; then
    echo "fuzzed $name for 20 s: $(grep -E '^Done [0-9]+ runs' "build-sanitize/fuzz/$name.log" | tail -n 1)"
  else
    echo "fuzz target $name failed:"; tail -n 40 "build-sanitize/fuzz/$name.log"; failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1
count() { grep -oE 'tests passed, 0 tests failed out of [0-9]+' "$1" | grep -oE '[0-9]+$'; }
echo "tests: $(( $(count build/ctest.log) + $(count build-sanitize/ctest.log) )) passed, 0 failed"
