#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests, the benchmarks and the
# fuzz targets (clang and its libFuzzer runtime) need, and the fonts the
# renderer draws with (Inter for the system font, Noto for colour emoji and
# CJK, found through fontconfig).
#   scripts/setup.sh             what the build and the tests need
#   scripts/setup.sh --browser   also Debian's chromium, its driver and Selenium, for the
#                                studio's browser test and latency benchmark (a large
#                                download: only the plain test run asks for it)
# Idempotent: installs only what is missing. As root it runs apt-get itself,
# otherwise through sudo.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    libgtest-dev libgmock-dev libbenchmark-dev
    libplist-dev libplist++-dev
    libpng-dev libjpeg62-turbo-dev
    libcairo2-dev libpango1.0-dev
    nlohmann-json3-dev libcli11-dev
    libicu-dev
    libcpp-httplib-dev
    clang libclang-rt-dev
    fonts-inter fonts-noto-color-emoji fonts-noto-cjk fontconfig
)
if [ "${1:-}" = "--browser" ]; then
    packages+=(chromium chromium-driver python3-selenium)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
