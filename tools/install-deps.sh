#!/usr/bin/env bash
# The one list of system packages the project needs, the Windows build's included (MinGW-w64, Wine, and dpkg-dev
# for the Debian sources tools/build-windows-libs.sh builds). build.sh and test.sh run it; it installs only what
# is missing.
set -euo pipefail

VEYLITH_PACKAGES=(
    juce-modules-source cmake ninja-build g++ pkg-config ccache zlib1g-dev patch
    libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xauth libx11-dev libxtst-dev
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 dpkg-dev googletest
)

missing=()
for package in "${VEYLITH_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
