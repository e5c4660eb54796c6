#!/usr/bin/env bash
# Builds the Release VST3, installs it into ~/.vst3 and plays a test signal through the installed module.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build --target VORNA_VST3 vornahost -j"$(nproc)"

mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/VORNA.vst3"
cp -r build/VORNA_artefacts/Release/VST3/VORNA.vst3 "$HOME/.vst3/"
echo "Installed $HOME/.vst3/VORNA.vst3"

build/tools/host/vornahost --plugin "$HOME/.vst3/VORNA.vst3" --out build/vorna-demo.wav
