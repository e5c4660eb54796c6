#!/usr/bin/env bash
# Builds everything and runs all tests; the tests run under a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"

(cd build && xvfb-run -a -s "-screen 0 1920x1200x24" ctest --output-on-failure "$@")

# The state stress test again under ThreadSanitizer, in a build of its own (set VORNA_SKIP_TSAN=1 to skip).
if [ "${VORNA_SKIP_TSAN:-0}" != "1" ]; then
    cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNA_TSAN=ON
    cmake --build build-tsan -j"$(nproc)" --target vorna_state_stress vorna_editor_stress
    # setarch -R: GCC 12's ThreadSanitizer cannot map its shadow memory on kernels with more address-space
    # randomisation (vm.mmap_rnd_bits above 28).
    TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" setarch "$(uname -m)" -R build-tsan/tests/vorna_state_stress
    TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" xvfb-run -a -s "-screen 0 1280x800x24" \
        setarch "$(uname -m)" -R build-tsan/tests/vorna_editor_stress
fi

# The unit, widget and editor tests, both stress tests and the hosted VST3's blocks longer than announced
# (a sanitized module in a sanitized host) again under AddressSanitizer and UndefinedBehaviorSanitizer, then
# every fuzz target for a bounded, seeded run; one clang build serves both (build-fuzz; VORNA_SKIP_FUZZ=1
# skips it).
if [ "${VORNA_SKIP_FUZZ:-0}" != "1" ]; then
    CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNA_FUZZ=ON
    cmake --build build-fuzz -j"$(nproc)" --target vorna_tests vorna_gui_tests vorna_state_stress vorna_editor_stress \
        vorna_host_tests vorna_fuzz_targets vorna_fuzz_seeds
    (cd build-fuzz && xvfb-run -a -s "-screen 0 1920x1200x24" \
        ctest --output-on-failure -R "^(unit|gui|state-stress|editor-stress|host-blocks)$")
    FUZZ_SECONDS="${FUZZ_SECONDS:-20}" scripts/fuzz.sh --parallel
fi
