#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing VORNA need (skips what is already there).
set -euo pipefail

packages=(
    build-essential cmake pkg-config ccache
    juce-modules-source
    zlib1g-dev libpng-dev libjpeg-dev libflac-dev libvorbis-dev libogg-dev
    libasound2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
    libgtest-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev
    libxtst-dev
    fonts-dejavu-core
    xvfb xauth
    python3
    exfatprogs exfat-fuse dosfstools fusefat bindfs
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
