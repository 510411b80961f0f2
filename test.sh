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

# Main suite: unit, engine and host-level tests against the Release build of the plug-in. The tests that need a
# display (labels editor and window) run in their own stages below.
configure_and_build build/test -DCMAKE_BUILD_TYPE=Release
ctest --test-dir build/test --output-on-failure --parallel "$jobs" --label-exclude 'editor|window'

if $quick; then
    exit 0
fi

# Windows: the unit suite cross-built with MinGW-w64, as the Windows bundle is, and run under Wine without a
# display, each test in its own Wine process (tools/run-under-wine.sh, prefix build/wine).
bash tools/build-windows-libs.sh
tools/run-under-wine.sh --version   # makes Wine's prefix before the build's test discovery, which has a time limit
configure_and_build build/windows-test -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=tools/WindowsToolchain.cmake
ctest --test-dir build/windows-test --output-on-failure --parallel "$jobs" --label-regex unit

# Windows host-level tests: the Windows bundle loaded through JUCE's VST3 hosting cross-built for Windows, run under
# Wine, each on a virtual display of its own (JUCE's message loop on Windows needs a window), the editor included
# (its run prints the idle CPU of the open editor under Wine, a figure to read, not a limit), and the editor's own
# tests.
# A state saved for a fixed sound and the render of fixed notes after restoring it go through one folder from the
# Linux build to the Windows one and back: each build restores the other's block byte for byte and plays the same
# samples, within what the two platforms' maths libraries move. Wine sees this machine's root as drive Z:.
exchange="$PWD/build/state-exchange"
rm -rf "$exchange"
mkdir -p "$exchange"
cross_platform=(--output-on-failure --verbose --tests-regex '^CrossPlatform\.')
VEYLITH_EXCHANGE_DIR="$exchange" ctest --test-dir build/test "${cross_platform[@]}"
VEYLITH_EXCHANGE_DIR="Z:$exchange" ctest --test-dir build/windows-test "${cross_platform[@]}"
VEYLITH_EXCHANGE_DIR="$exchange" ctest --test-dir build/test "${cross_platform[@]}"
ctest --test-dir build/windows-test --output-on-failure --label-regex host --exclude-regex '^CrossPlatform\.'
ctest --test-dir build/windows-test --output-on-failure --verbose --label-regex window
ctest --test-dir build/windows-test --output-on-failure --label-regex editor

# Sanitizer builds compile JUCE's modules with the same instrumentation, so every report comes from code that
# is fully instrumented. They build the unit test executable, and the AddressSanitizer build also the bundle with
# the host program that loads it.
build_unit_tests () {   # folder, then extra CMake arguments
    local folder=$1; shift
    cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEYLITH_TOOLS=OFF "$@" >/dev/null
    cmake --build "$folder" --target veylith_tests --parallel "$jobs"
}

# The hand-over of new sounds to the audio thread, under ThreadSanitizer. Address-space randomisation is
# switched off for the run where the system allows it, because some kernels randomise more than
# ThreadSanitizer's memory layout accepts.
build_unit_tests build/tsan -DVEYLITH_SANITIZER=thread
without_aslr=()
setarch "$(uname -m)" -R true 2>/dev/null && without_aslr=(setarch "$(uname -m)" -R)
TSAN_OPTIONS="halt_on_error=1" "${without_aslr[@]}" ./build/tsan/tests/veylith_tests --gtest_filter='*Stress*'

# Memory errors and leaks across the whole unit suite (oversized blocks, every block size, the stress test), and
# in Veylith.vst3 as a host drives it through JUCE's VST3 client: blocks longer than prepared, hostile states.
build_unit_tests build/asan -DVEYLITH_SANITIZER=address
cmake --build build/asan --target veylith_host_tests --parallel "$jobs"
ASAN_OPTIONS="detect_leaks=1" ./build/asan/tests/veylith_tests
ASAN_OPTIONS="detect_leaks=1" ./build/asan/tests/veylith_host_tests_artefacts/RelWithDebInfo/veylith_host_tests

# Editor: offscreen rendering and one real window on a virtual display (ctest wraps them in xvfb-run -a),
# in Release and again in a Debug build with AddressSanitizer, where any JUCE assertion or leaked-object report
# fails the stage.
ctest --test-dir build/test --output-on-failure --label-regex editor
cmake -S . -B build/editor-debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEYLITH_TOOLS=OFF -DVEYLITH_SANITIZER=address >/dev/null
cmake --build build/editor-debug --parallel "$jobs" --target veylith_editor_tests
editor_log=build/editor-debug/editor-tests.log
ctest --test-dir build/editor-debug --output-on-failure --verbose --label-regex editor >"$editor_log" 2>&1 || { cat "$editor_log"; exit 1; }
if grep -E "JUCE Assertion failure|Leaked objects detected" "$editor_log"; then
    echo "The editor tests raised JUCE assertions or leaked objects (full log: $editor_log)"
    exit 1
fi

# The editor as a DAW shows it: the Release bundle loaded through JUCE's VST3 hosting with its view open on a
# virtual display, resized, photographed (build/test/tests/host-editor-screenshots) and clicked through the X
# server. The run prints the idle CPU of the open editor, a figure to read, not a limit.
ctest --test-dir build/test --output-on-failure --verbose --label-regex window

# Fuzzing: the readers of data from outside (host state blocks, preset files) under libFuzzer with
# AddressSanitizer, about a minute each from the seed corpus in tests/fuzz/corpus. A crash, a hang (one input
# over 10 s), a leak or a broken invariant stops the run and leaves the input in build/fuzz/artifacts.
fuzz_targets=(state_block preset_file)
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVEYLITH_FUZZ=ON -DVEYLITH_TESTS=OFF -DVEYLITH_TOOLS=OFF >/dev/null
cmake --build build/fuzz --parallel "$jobs" --target "${fuzz_targets[@]/#/veylith_fuzz_}"
mkdir -p build/fuzz/artifacts

for target in "${fuzz_targets[@]}"; do
    mkdir -p "build/fuzz/work/$target"
    echo "Fuzzing $target"
    timeout 300 "build/fuzz/tests/fuzz/veylith_fuzz_$target" -max_total_time=60 -timeout=10 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/ \
        "build/fuzz/work/$target" "tests/fuzz/corpus/$target" 2>"build/fuzz/$target.log" \
        || { tail -n 60 "build/fuzz/$target.log"; exit 1; }
    grep -a "^stat::number_of_executed_units" "build/fuzz/$target.log" || true
done
