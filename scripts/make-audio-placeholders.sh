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

# Ride sounds (Sounds/BikeSounds): loops a second long, and two hits.
wav brake 1 pinknoise highpass 2000 gain -12
wav dirt 1 brownnoise gain -10
wav grass 1 pinknoise lowpass 1500 gain -14
wav wood 1 brownnoise bandpass 300 200 gain -8
wav wind 1 pinknoise lowpass 600 gain -10
wav ambient_wind 1 brownnoise lowpass 400 gain -12
wav birds 1 sine 2600-3400 tremolo 12 80 gain -18
wav crowd 1 pinknoise bandpass 900 600 tremolo 3 40 gain -16
wav chain 1 square 55 tremolo 30 90 gain -20
wav collision 0.2 brownnoise fade t 0 0.2 0.18 gain -4
wav landed 0.35 brownnoise lowpass 300 fade t 0 0.35 0.3 gain -2
wav pedaling 1 sine 90 tremolo 2 70 gain -16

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
