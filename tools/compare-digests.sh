#!/usr/bin/env bash
# Holds a change of the engine's code to the same bits: builds another commit beside the working tree, prints a
# digest of every sample of every golden case on every render this CPU runs with both builds (each case at its own
# sample rate and block size and again at 96 kHz in blocks of 37), and compares the two sets.
#     bash tools/compare-digests.sh [commit]        (HEAD when none is given)
# Both sets are made here and now, never stored: the plain render calls the C library, whose last bits may differ
# from machine to machine. Both sides use the working tree's case table and digest tool, so any commit whose
# processor these build against compares, also one from before the digests existed.
set -euo pipefail
cd "$(dirname "$0")/.."

commit=$(git rev-parse --verify "${1:-HEAD}^{commit}")
work="$PWD/build/digests"
base="$work/base-source"
jobs=$(nproc)
export CCACHE_BASEDIR="$PWD"

# The other commit's tree, checked out in place so that a second comparison rebuilds only what changed.
if [ ! -e "$base/.git" ]; then
    rm -rf "$base"
    git worktree add --detach --force "$base" "$commit" >/dev/null
fi
git -C "$base" checkout --quiet --force --detach "$commit"
cp tests/engine/GoldenRenderCases.h "$base/tests/engine/GoldenRenderCases.h"
cp tools/MakeGoldenRenders.cpp "$base/tools/MakeGoldenRenders.cpp"

build_tool () {   # source folder, build folder
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEYLITH_TESTS=OFF -DVEYLITH_TOOLS=ON >/dev/null
    cmake --build "$2" --target veylith_make_golden_renders --parallel "$jobs" >/dev/null
}

digests () {   # build folder, output file: the tool's shards side by side, one per core
    local tool="$1/tools/veylith_make_golden_renders" pids=()
    for ((shard = 0; shard < jobs; ++shard)); do
        "$tool" --digests "$shard" "$jobs" >"$2.$shard" 2>/dev/null &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid"; done
    sort "$2".* >"$2"
    rm -f "$2".*
}

echo "Building $(git log -1 --format='%h %s' "$commit" | cut -c1-100)"
build_tool "$base" "$work/base-build"
echo "Building the working tree"
build_tool "$PWD" "$work/current-build"

echo "Rendering on $jobs cores"
digests "$work/base-build" "$work/base.txt"
digests "$work/current-build" "$work/current.txt"

compared=$(wc -l <"$work/base.txt")
if [ "$compared" -eq 0 ] || [ "$compared" -ne "$(wc -l <"$work/current.txt")" ]; then
    echo "The two builds printed $compared and $(wc -l <"$work/current.txt") digests; see $work"
    exit 1
fi

if ! diff -q "$work/base.txt" "$work/current.txt" >/dev/null; then
    differing=$(diff "$work/base.txt" "$work/current.txt" | grep -c '^>' || true)
    diff "$work/base.txt" "$work/current.txt" | grep '^>' | head -n 20 || true
    echo "$differing of $compared digests differ from ${commit:0:12}'s"
    exit 1
fi

echo "All $compared digests (cases × settings × renders: $(cut -d' ' -f3 "$work/base.txt" | sort -u | tr '\n' ' ')) equal ${commit:0:12}'s"
