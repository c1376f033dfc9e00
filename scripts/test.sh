#!/usr/bin/env bash
# Builds everything with warnings as errors under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test through CTest (the window's tests, label
# "render", on a virtual display of their own: Xvfb with Mesa's software renderer); then builds again
# under ThreadSanitizer and runs the tests of the layers that cross threads
# (the SDK stand-ins and the game's backend calls) and the engine's threaded tests
# (label "threads"). KORDAVIN_SKIP_TSAN=1 skips that. Between the two, each fuzz target
# runs for a few seconds (scripts/fuzz.sh).
# KORDAVIN_DROP_BUILDS=1 (set by CI) removes each build tree once its tests have passed, so the
# three trees never take disk at the same time (the sanitizer builds are several GB each).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

build=${KORDAVIN_TEST_BUILD:-build/test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORDAVIN_WERROR=ON -DKORDAVIN_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE render "$@"
# The window's tests draw: xvfb-run starts a display for them alone (a free one, -a) and
# stops it afterwards, whatever display this shell has or lacks. Without one they would be
# skipped; here they must run.
KORDAVIN_RENDER_TESTS_REQUIRED=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build" --output-on-failure -j "$jobs" -L render "$@"
drop_build() { if [ "${KORDAVIN_DROP_BUILDS:-0}" = 1 ]; then rm -rf "$1"; fi; }
drop_build "$build"

# A few seconds of fuzzing each reader of outside input, on its corpus, so a regression
# shows (clang builds its own tree). KORDAVIN_SKIP_FUZZ=1 skips it.
if [ "${KORDAVIN_SKIP_FUZZ:-0}" != 1 ]; then
    bash scripts/fuzz.sh "${KORDAVIN_FUZZ_SECONDS:-5}"
    drop_build "${KORDAVIN_FUZZ_BUILD:-build/fuzz}"
fi

if [ "${KORDAVIN_SKIP_TSAN:-0}" != 1 ]; then
    tsan=${KORDAVIN_TSAN_BUILD:-build/tsan}
    cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORDAVIN_WERROR=ON -DKORDAVIN_TSAN=ON \
        -DKORDAVIN_BENCH=OFF >/dev/null
    cmake --build "$tsan" -j "$jobs"
    export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
    ctest --test-dir "$tsan" --output-on-failure -j "$jobs" -L 'sdk|game|threads'
    drop_build "$tsan"
fi
