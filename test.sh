#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first the Release build in
# build/, then again under AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/,
# the engine and analysis tests under ThreadSanitizer in build-tsan/, and the fuzz targets
# (clang, libFuzzer) on their seed corpora and for a few seconds each in build-fuzz/.
# Exits non-zero on any failure; a test that hangs fails after 15 minutes instead of
# holding the run.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
jobs=$(nproc)
scripts/fresh-build-dir.sh build build-asan build-tsan build-fuzz

echo "== Source formatting"
scripts/check-format.sh

echo "== Release build and tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"
ctest --test-dir build --timeout 900 --output-on-failure -j"$jobs"

echo "== Sanitizer build (ASan + UBSan) and tests"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTREVALK_SANITIZE=ON
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --timeout 900 --output-on-failure -j"$jobs"

echo "== ThreadSanitizer build: engine and analysis tests"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTREVALK_SANITIZE=thread
cmake --build build-tsan -j"$jobs" --target engine_tests control_tests
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --test-dir build-tsan --timeout 900 --output-on-failure -j"$jobs" -L '^(engine|control)$'

echo "== Fuzz targets: seed corpora and a few seconds each"
scripts/fuzz.sh 5
