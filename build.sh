#!/usr/bin/env bash
# Builds the plug-in in Release and installs Veylith.vst3 where VST3 hosts look for it (~/.vst3).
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
