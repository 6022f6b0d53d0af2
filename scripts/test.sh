#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the plain build, the
# same suite under AddressSanitizer and UndefinedBehaviorSanitizer, and the
# fuzz targets of the file readers for a short fixed time each. Both builds
# treat warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --german-locale
jobs=$(nproc)

echo "== build and test"
scripts/build.sh build -DDEWLET_WERROR=ON
ctest --test-dir build --output-on-failure --timeout 300 -j "$jobs"

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/build.sh build-asan -DDEWLET_SANITIZE=ON -DDEWLET_WERROR=ON
# intercept_tls_get_addr=0: this toolchain's LeakSanitizer can crash at exit
# while scanning the thread-local storage of a library loaded with dlopen
# (the chart library and Qt behind it), failing a clean run at random.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 \
LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure --timeout 300 -j "$jobs"

echo "== fuzz the file readers"
scripts/fuzz.sh

echo "All tests passed."
