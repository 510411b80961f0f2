#!/usr/bin/env bash
# Holds a change of the engine's code to the same bits: builds another commit beside the working tree, prints a
# digest of every sample of every golden case on every render this CPU runs with both builds (each case at its own
# sample rate and block size and again at 48 and 96 kHz in blocks of 37), and compares the two sets.
#     bash tools/compare-digests.sh [commit] [other]   (HEAD when none is given; the working tree without other)
# Both sets are made here and now, never stored: the plain render calls the C library, whose last bits may differ
# from machine to machine. Both sides use the working tree's case table and digest tool, so any commit whose
# processor these build against compares, also one from before the digests existed.
set -euo pipefail
cd "$(dirname "$0")/.."

commit=$(git rev-parse --verify "${1:-HEAD}^{commit}")
other=${2:+$(git rev-parse --verify "$2^{commit}")}
work="$PWD/build/digests"
jobs=$(nproc)
export CCACHE_BASEDIR="$PWD"

# A commit's tree, checked out in place so that a second comparison rebuilds only what changed.
checkout () {   # folder, commit
    if [ ! -e "$1/.git" ]; then
        rm -rf "$1"
        git worktree add --detach --force "$1" "$2" >/dev/null
    fi
    git -C "$1" checkout --quiet --force --detach "$2"
    cp tests/engine/GoldenRenderCases.h "$1/tests/engine/GoldenRenderCases.h"
    cp tools/MakeGoldenRenders.cpp "$1/tools/MakeGoldenRenders.cpp"
}

base="$work/base-source"
current="$PWD" currentBuild="$work/current-build"
checkout "$base" "$commit"

if [ -n "$other" ]; then
    current="$work/other-source" currentBuild="$work/other-build"
    checkout "$current" "$other"
fi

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
if [ -n "$other" ]; then echo "Building $(git log -1 --format='%h %s' "$other" | cut -c1-100)"; else echo "Building the working tree"; fi
build_tool "$current" "$currentBuild"

echo "Rendering on $jobs cores"
digests "$work/base-build" "$work/base.txt"
digests "$currentBuild" "$work/current.txt"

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
