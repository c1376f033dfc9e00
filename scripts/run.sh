#!/usr/bin/env bash
# Builds the game in Release and plays one duel headless on the embedded local backend, from
# the boot to the main menu. Extra arguments go to kordavin (for example --seed 7); a mode
# among them (--duels N, --ride MAP, --bike-test, --brake-test, --record, --replay) replaces
# the duel. The duel comes after them, so that what they queue (--press, --call) goes first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORDAVIN_TESTS=OFF -DKORDAVIN_BENCH=OFF >/dev/null
cmake --build build/release --target kordavin
mode=(--duel)
for argument in "$@"; do
    case "$argument" in
        --duel | --duels | --ride | --bike-test | --brake-test | --record | --replay | --help | -h) mode=() ;;
    esac
done
exec ./build/release/app/kordavin "$@" "${mode[@]}"
