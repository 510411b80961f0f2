#!/usr/bin/env bash
# Runs a Windows program under Wine without a display, in the project's own Wine prefix (build/wine unless
# WINEPREFIX says otherwise), which it makes on first use. Usage: tools/run-under-wine.sh program.exe [arguments]
set -euo pipefail

export WINEPREFIX="${WINEPREFIX:-$(cd "$(dirname "$0")/.." && pwd)/build/wine}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"   # no Mono or Gecko installer dialogs

# Programs started side by side (ctest, test discovery) wait for the one that makes the prefix.
if [ ! -f "$WINEPREFIX/.made" ]; then
    mkdir -p "$WINEPREFIX"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/.made" ]; then
            wineboot -i >/dev/null 2>&1
            wineserver -w
            touch "$WINEPREFIX/.made"
        fi
    ) 9>"$WINEPREFIX/.making"
fi

exec wine "$@"
