#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and any packages named as
# arguments (scripts/fuzz.sh adds clang). Safe to run again: it only calls apt-get when
# something is missing.
set -euo pipefail

packages=(
    cmake g++ ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev libssl-dev openssl libcurl4-openssl-dev libcpp-httplib-dev
    libsqlite3-dev libbullet-dev libnanoflann-dev libpugixml-dev
    libsdl2-dev libepoxy-dev libstb-dev fonts-dejavu-core
    xvfb xauth libgl1-mesa-dri
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
