#!/usr/bin/env bash
# Makes the placeholder sounds of content/resources/Audio: 16-bit PCM WAV, 22050 Hz, mono,
# synthesised with sox (Debian package "sox"). Run it again after changing a line here;
# the files it writes are committed, so a build never needs sox.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/content/resources/Audio"
mkdir -p "$out"
wav() { sox -n -r 22050 -c 1 -b 16 -e signed-integer "$out/$1.wav" synth "${@:2}"; }

# Interface sounds.
wav menu_click 0.06 sine 1400 fade t 0 0.06 0.04 gain -6
wav Countdown 0.35 sine 880 fade t 0.01 0.35 0.2 gain -4
wav show_item 0.45 sine 500-1500 fade t 0.02 0.45 0.2 gain -6
wav upgrade_part 0.7 sine 523.25 sine 659.25 sine 783.99 fade t 0.02 0.7 0.4 gain -9
wav coin 0.12 square 1975 fade t 0 0.12 0.1 gain -14

# Music: a slow four-chord loop.
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
i=0
for chord in "220 277.18 329.63" "174.61 220 261.63" "196 246.94 293.66" "164.81 207.65 246.94"; do
    set -- $chord
    sox -n -r 22050 -c 1 -b 16 -e signed-integer "$tmp/$i.wav" synth 1 triangle "$1" triangle "$2" triangle "$3" \
        fade t 0.05 1 0.3 gain -12
    i=$((i + 1))
done
sox "$tmp/0.wav" "$tmp/1.wav" "$tmp/2.wav" "$tmp/3.wav" "$out/menu_theme.wav"
