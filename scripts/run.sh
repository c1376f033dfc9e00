#!/usr/bin/env bash
# Builds the game in Release and runs it headless on the embedded local backend.
# Extra arguments go to kordavin (for example --frames 600).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORDAVIN_TESTS=OFF -DKORDAVIN_BENCH=OFF >/dev/null
cmake --build build/release --target kordavin
exec ./build/release/app/kordavin "$@"
