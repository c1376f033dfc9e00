#!/usr/bin/env bash
# Builds the benchmarks in Release in their own build folder (build/bench) and runs them:
# every benchmark with no argument, or the named ones ("engine_core_bench"). Arguments
# after "--" go to each benchmark (for example --benchmark_repetitions=3).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

names=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    names+=("$1")
    shift
done
[ "${1:-}" = "--" ] && shift

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORDAVIN_TESTS=OFF -DKORDAVIN_BENCH=ON >/dev/null
if [ ${#names[@]} -eq 0 ]; then
    cmake --build "$build"
    for program in "$build"/bench/*_bench; do names+=("$(basename "$program")"); done
else
    cmake --build "$build" --target "${names[@]}"
fi
for name in "${names[@]}"; do
    echo "== $name"
    "$build/bench/$name" "$@"
done
