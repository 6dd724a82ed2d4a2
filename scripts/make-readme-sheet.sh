#!/bin/sh
# Redraws the README's before-and-after sheet of the example scene into
# docs/example-sheet.png, at one pixel a point so that the file stays small.
# Extra arguments go to the SpringBoard stand-in.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
cmake --build "$build" --target lumin lumin-springboard
cmake --install "$build" --prefix "$build/device" >/dev/null
mkdir -p "$here/docs"
"$build/bin/lumin" springboard --device-root "$build/device" \
    --scene "$here/scenes/example/scene.json" \
    --sheet "$here/docs/example-sheet.png" --sheet-scale 1 "$@"
