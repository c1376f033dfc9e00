#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and UBSan, every
# library instrumented) and runs each for SECONDS (default 5), all at once, each on its
# corpus: the shipped fixtures named in fuzz/fixtures.txt and the seeds in
# fuzz/corpus/<target>/, with fuzz/dict/<target>.dict as its dictionary when there is one.
# Prints one line per target and fails when any target crashed; the input that crashed
# it is kept in build/fuzz/findings/.
#
#   bash scripts/fuzz.sh          # 5 seconds each
#   bash scripts/fuzz.sh 600      # longer, by hand
#   KORDAVIN_FUZZ_TARGETS="date_parse number_parse" bash scripts/fuzz.sh 60
#
# A crash replays with: build/fuzz/fuzz/fuzz_<target> build/fuzz/findings/<target>/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-5}
case "$seconds" in '' | *[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;; esac

bash scripts/install-deps.sh clang-14 libclang-rt-14-dev

build=${KORDAVIN_FUZZ_BUILD:-build/fuzz}
# -O1 keeps the build short and the targets fast; asserts stay on (no NDEBUG).
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" -DKORDAVIN_FUZZ=ON -DKORDAVIN_WERROR=ON \
    -DKORDAVIN_TESTS=OFF -DKORDAVIN_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_all -j "${KORDAVIN_FUZZ_JOBS:-$(nproc)}"

build=$(cd "$build" && pwd)
targets=${KORDAVIN_FUZZ_TARGETS:-$(cd fuzz/targets && ls ./*.cpp | sed 's|^\./||; s|\.cpp$||')}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings="$build/findings"

# The corpora: hand-made seeds as they are, fixtures with the first line fixtures.txt gives.
for t in $targets; do
    mkdir -p "$work/$t/corpus" "$findings/$t"
    if [ -d "fuzz/corpus/$t" ]; then cp fuzz/corpus/"$t"/* "$work/$t/corpus/"; fi
done
while read -r target header pattern; do
    case "$target" in '' | '#'*) continue ;; esac
    [ -d "$work/$target" ] || continue
    for file in $pattern; do
        [ -f "$file" ] || { echo "fuzz/fixtures.txt: no file $file" >&2; exit 1; }
        out="$work/$target/corpus/fixture-$(basename "$file")"
        if [ "$header" = - ]; then cp "$file" "$out"; else { printf '%s\n' "$header"; cat "$file"; } > "$out"; fi
    done
done < fuzz/fixtures.txt

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The targets' own temporary folders go with the work folder.
export TMPDIR="$work"
for t in $targets; do
    (
        cd "$work/$t"
        rc=0
        dict=()
        if [ -f "$root/fuzz/dict/$t.dict" ]; then dict=(-dict="$root/fuzz/dict/$t.dict"); fi
        "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$findings/$t/" "${dict[@]}" corpus >log 2>&1 || rc=$?
        echo "$rc" >rc
    ) &
done
wait

failed=0
for t in $targets; do
    rc=$(cat "$work/$t/rc")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t/log" | tail -1)
    cov=$( (grep -o 'cov: [0-9]*' "$work/$t/log" || true) | tail -1 | cut -d' ' -f2)
    if [ "$rc" = 0 ]; then
        printf 'fuzz %-20s ok      %8s runs  coverage %s\n' "$t" "${runs:-?}" "${cov:-?}"
    else
        failed=1
        artifact=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$work/$t/log" | tail -1)
        printf 'fuzz %-20s FAILED  exit %s, input %s\n' "$t" "$rc" "${artifact:-(none written)}"
        grep -m 6 -E '==fuzz check failed==|ERROR: |runtime error|^ *#[0-9]+ 0x' "$work/$t/log" \
            | sed 's/^/    /' || true
        cp "$work/$t/log" "$findings/$t/log"
    fi
done
exit "$failed"
