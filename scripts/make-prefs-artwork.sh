#!/bin/sh
# Redraws the settings bundle's pictures into prefs/Resources.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
cmake --build "$build" --target lumin-prefs-artwork
"$build/bin/lumin-prefs-artwork" "$here/prefs/Resources"
