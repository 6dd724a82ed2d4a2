#!/usr/bin/env bash
# The main job: set up, build, lay out the device root, and run the
# SpringBoard stand-in with Lumin injected.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build
build/bin/lumin springboard --device-root build/device --print-settings "$@"
