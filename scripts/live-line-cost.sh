#!/bin/sh
# Time and peak memory of the live mode reading one long line, for lines of
# growing size: both should grow no faster than the line (the reader scans
# each byte once and keeps at most the line bound of one line).
#
#   scripts/live-line-cost.sh [BUILD_FOLDER] [MIB...]
set -eu
build=${1:-build}
[ $# -gt 0 ] && shift
sizes=${*:-10 20 40 80}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/var/mobile/Library/Preferences"
printf '%6s %10s %12s\n' MiB seconds peak-KiB
for mib in $sizes; do
    stats=$( (head -c $((mib * 1024 * 1024)) /dev/zero | tr '\0' x; printf '\nquit\n') |
        /usr/bin/time -f '%e %M' "$build/bin/lumin" springboard --device-root "$root" \
            --live --report "$root/report.json" 2>&1 >/dev/null | tail -n 1)
    printf '%6s %10s %12s\n' "$mib" $stats
done
