#!/usr/bin/env bash
# Builds everything and runs all tests; the tests run under a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"

cd build
xvfb-run -a -s "-screen 0 1920x1200x24" ctest --output-on-failure "$@"
