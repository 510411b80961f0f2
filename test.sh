#!/usr/bin/env bash
# Builds and runs every test CI runs. `bash test.sh --quick` runs only the main suite, for local iteration.
set -euo pipefail
cd "$(dirname "$0")"

quick=false
[ "${1:-}" = "--quick" ] && quick=true

bash tools/install-deps.sh
export CCACHE_BASEDIR="$PWD"   # lets every checkout of the project share one compiler cache

jobs=$(nproc)

configure_and_build () {   # folder, then extra CMake arguments
    local folder=$1; shift
    cmake -S . -B "$folder" -G Ninja "$@" >/dev/null
    cmake --build "$folder" --parallel "$jobs"
}

# Main suite: unit, engine and host-level tests against the Release build of the plug-in.
configure_and_build build/test -DCMAKE_BUILD_TYPE=Release
ctest --test-dir build/test --output-on-failure --parallel "$jobs"

if $quick; then
    exit 0
fi
