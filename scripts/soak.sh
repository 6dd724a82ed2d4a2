#!/usr/bin/env bash
# Soak test (not part of the test suite): a live SpringBoard stand-in on the
# example scene, with Lumin injected, fed many times each of what changes it:
# settings reload signals (a settings write every 100th), track changes,
# notifications, bulletins from Lumin's fakeNotification, and style toggles.
# Prints the stand-in's resident memory after each batch, as
#
#   PHASE DONE RSS_KB
#
# The curve should stay flat but for what notifications and bulletins hold
# themselves (each stays on the lock screen).
#
#   scripts/soak.sh [--count N] [--toggles M] [--batch B]
#
# N of each kind (default 10000), M style toggles (default 1000), memory
# sampled every B commands (default 1000). Uses the build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."

count=10000
toggles=1000
batch=1000
while [ $# -gt 0 ]; do
    case "$1" in
    --count) count="${2:?}"; shift 2 ;;
    --toggles) toggles="${2:?}"; shift 2 ;;
    --batch) batch="${2:?}"; shift 2 ;;
    -h | --help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "scripts/soak.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done

cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target lumin lumin-springboard Lumin >&2
work="$(mktemp -d)"
pid=""
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
cmake --install build --prefix "$work/device" >/dev/null

lumin=build/bin/lumin
domain=diva.norvale.luminprefs
mkfifo "$work/commands"
"$lumin" springboard --device-root "$work/device" --scene scenes/example/scene.json --live \
    <"$work/commands" >/dev/null 2>"$work/stderr" &
pid=$!
exec 3>"$work/commands"

rss() { awk '/^VmRSS/ {print $2}' "/proc/$pid/status"; }
# Lets the stand-in drain what it was sent, then samples.
sample() {
    sleep 1
    echo "$1 $2 $(rss)"
}

sample start 0

for ((i = 1; i <= count; i++)); do
    if ((i % 100 == 0)); then
        "$lumin" defaults --device-root "$work/device" write "$domain" colorAlpha -float $((i / 100 % 10))
    fi
    "$lumin" notifyutil --device-root "$work/device" -p "$domain.reload"
    ((i % batch == 0)) && sample reload "$i"
done

artworks=(scenes/example/art/*)
for ((i = 1; i <= count; i++)); do
    if ((i % 2 == 0)); then
        echo "track none" >&3
    else
        echo "track ${artworks[i / 2 % ${#artworks[@]}]}" >&3
    fi
    ((i % batch == 0)) && sample track "$i"
done

for ((i = 1; i <= count; i++)); do
    echo "notify com.apple.MobileSMS \"Title $i\" \"Message $i\"" >&3
    ((i % batch == 0)) && sample notify "$i"
done

for ((i = 1; i <= count; i++)); do
    echo "bulletin fake \"Title $i\" \"Message $i\"" >&3
    ((i % batch == 0)) && sample bulletin "$i"
done

for ((i = 1; i <= toggles; i++)); do
    if ((i % 2 == 0)); then
        echo "style light" >&3
    else
        echo "style dark" >&3
    fi
    ((i % (batch / 10 > 0 ? batch / 10 : 1) == 0)) && sample style "$i"
done

echo quit >&3
exec 3>&-
status=0
wait "$pid" || status=$?
pid=""
if [ -s "$work/stderr" ]; then
    echo "the stand-in said:" >&2
    head -20 "$work/stderr" >&2
fi
exit "$status"
