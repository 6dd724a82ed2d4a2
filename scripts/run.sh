#!/usr/bin/env bash
# The main job: set up, build, install Lumin and LuminPrefs into the device
# root in the build tree, draw Lumin's settings page as the Settings app stand-in
# shows it into build/settings.png, and run the SpringBoard stand-in on the
# example scene: the lock screen drawn into build/lockscreen.png, its colours
# reported on standard output. Extra arguments go to the SpringBoard stand-in
# (for example --live).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
# Build messages go to standard error: standard output is the report.
cmake --build build --target lumin lumin-springboard lumin-settings >&2
cmake --install build --prefix build/device >/dev/null
build/bin/lumin settings --device-root build/device --render build/settings.png </dev/null
build/bin/lumin springboard --device-root build/device --scene scenes/example/scene.json \
    --render build/lockscreen.png --report - "$@"
