#!/usr/bin/env bash
# Builds the plug-in in Release: the Linux bundle, installed where VST3 hosts look for it (~/.vst3), then the
# Windows x86-64 bundle, cross-built with MinGW-w64 into build/windows (copy it to a Windows machine to install it).
set -euo pipefail
cd "$(dirname "$0")"

bash tools/install-deps.sh
export CCACHE_BASEDIR="$PWD"   # lets every checkout of the project share one compiler cache

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEYLITH_TESTS=OFF -DVEYLITH_TOOLS=OFF
cmake --build build/release --target Veylith_VST3

bundle=build/release/Veylith_artefacts/Release/VST3/Veylith.vst3
destination="$HOME/.vst3"
mkdir -p "$destination"
rm -rf "$destination/Veylith.vst3"
cp -R "$bundle" "$destination/"
echo "Installed $destination/Veylith.vst3"

# Windows x86-64, from the same sources with Debian's MinGW-w64 and the libraries it lacks built from Debian's sources.
bash tools/build-windows-libs.sh
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=tools/WindowsToolchain.cmake \
    -DVEYLITH_TESTS=OFF -DVEYLITH_TOOLS=OFF
cmake --build build/windows --target Veylith_VST3
echo "Built the Windows bundle build/windows/Veylith_artefacts/Release/VST3/Veylith.vst3"
