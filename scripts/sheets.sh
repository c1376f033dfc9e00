#!/usr/bin/env bash
# Builds the designers' sheet tool in Release and runs it; arguments go to kordavin-sheets
# (for example --stand-in --refresh-all, or --refresh-all with a real account's settings).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORDAVIN_TESTS=OFF -DKORDAVIN_BENCH=OFF >/dev/null
cmake --build build/release --target kordavin-sheets
exec ./build/release/app/kordavin-sheets "$@"
