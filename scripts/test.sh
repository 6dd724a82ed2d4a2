#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
#   scripts/test.sh                      the normal build, in build/ (with the studio's browser test)
#   scripts/test.sh --sanitize address,undefined   a sanitizer build, in build-<sanitizers>/
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=""
if [ "${1:-}" = "--sanitize" ]; then
    sanitize="${2:?--sanitize needs a list such as address,undefined}"
fi

# The studio's browser test runs in the plain build only, so only it
# installs the browser.
if [ -n "$sanitize" ]; then
    scripts/setup.sh
else
    scripts/setup.sh --browser
fi

if [ -n "$sanitize" ]; then
    build="build-${sanitize//,/-}"
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMIN_SANITIZE="$sanitize" \
        -DLUMIN_BUILD_BENCHMARKS=OFF >/dev/null
else
    build="build"
    cmake -S . -B "$build" -G Ninja >/dev/null
fi
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
