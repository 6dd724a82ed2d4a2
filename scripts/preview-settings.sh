#!/usr/bin/env bash
# Shows a package's settings page from its source folder, as the Settings app
# stand-in lays it out on the phone, before the package is built or a phone
# is at hand. Lays the package into a fresh device root, the way the package
# itself would install it:
#
#   - every layout/ folder (the package's own and its subprojects') as it is;
#   - the Resources/ of each preference bundle the sources build (a folder
#     whose Makefile says BUNDLE_NAME = NAME) as NAME.bundle, without its
#     library: a page that needs no code is shown whole, one that does shows
#     the framework's own cells where the package's are and says which
#     classes were missing;
#
# then runs `lumin settings --open LABEL` on it with the other options given,
# its standard input the commands (switch, slide, tap, back, ...). The device
# root is removed afterwards; settings written by the page go with it.
#
#   scripts/preview-settings.sh SOURCE LABEL [lumin settings options...]
#
# For example, both styles of a page:
#
#   scripts/preview-settings.sh ~/src/MyTweak "My Tweak" --render light.png </dev/null
#   scripts/preview-settings.sh ~/src/MyTweak "My Tweak" --style dark --render dark.png </dev/null
#
# LUMIN names the tool to run (default: build/bin/lumin of this checkout).
set -euo pipefail

if [ $# -lt 2 ]; then
    sed -n '2,25p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
fi
source_folder="$1"
label="$2"
shift 2
lumin="${LUMIN:-$(cd "$(dirname "$0")/.." && pwd)/build/bin/lumin}"
if [ ! -d "$source_folder" ]; then
    echo "preview-settings: $source_folder: not a folder" >&2
    exit 1
fi
if [ ! -x "$lumin" ]; then
    echo "preview-settings: $lumin: no such tool; build it (cmake --build build --target lumin lumin-settings) or set LUMIN" >&2
    exit 1
fi

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/var/mobile/Library/Preferences" "$root/Library/PreferenceBundles"
# On the phone /User and /var/mobile are one folder; pages name either.
ln -s var/mobile "$root/User"

# Theos merges the layout/ of the package and of each subproject.
while IFS= read -r -d '' layout; do
    cp -R "$layout/." "$root/"
done < <(find "$source_folder" -maxdepth 3 -type d -name layout -print0)

# Each preference bundle the sources build, as its Resources/ folder.
while IFS= read -r -d '' makefile; do
    folder="$(dirname "$makefile")"
    name="$(sed -n 's/^[[:space:]]*BUNDLE_NAME[[:space:]]*[:+]\{0,1\}=[[:space:]]*\([^[:space:]]*\).*/\1/p' "$makefile" | head -n 1)"
    if [ -n "$name" ] && [ -d "$folder/Resources" ]; then
        mkdir -p "$root/Library/PreferenceBundles/$name.bundle"
        cp -R "$folder/Resources/." "$root/Library/PreferenceBundles/$name.bundle/"
    fi
done < <(find "$source_folder" -maxdepth 3 -name Makefile -print0)

exec_status=0
"$lumin" settings --device-root "$root" --open "$label" "$@" || exec_status=$?
exit "$exec_status"
