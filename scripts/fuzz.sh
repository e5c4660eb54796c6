#!/usr/bin/env bash
# Builds the fuzz targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer, in build-fuzz/) and runs
# them from their seed corpora (tests/fuzz/corpus/<target>/), each for a bounded time or number of inputs.
#
#   scripts/fuzz.sh                         every target for FUZZ_SECONDS (20) seconds, seeded: what CI runs
#   scripts/fuzz.sh --seconds 3600          every target for an hour
#   scripts/fuzz.sh --runs 1000000 --parallel host_state manifest
#                                           those targets, a million inputs each, side by side
#
# New inputs that reach new code collect in build-fuzz/corpus/; a crash, leak or timeout stops the target,
# saves its input in build-fuzz/findings/ and fails the script. Replay one with build-fuzz/tests/fuzz/fuzz_<target> <file>.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-20}"
runs=""
parallel=0
seed="${FUZZ_SEED:-1}"
targets=()

while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) seconds="$2"; shift 2 ;;
        --runs) runs="$2"; shift 2 ;;
        --parallel) parallel=1; shift ;;
        --seed) seed="$2"; shift 2 ;;
        -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
        *) targets+=("$1"); shift ;;
    esac
done

scripts/install-deps.sh
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNA_FUZZ=ON > /dev/null
cmake --build build-fuzz -j"$(nproc)" --target vorna_fuzz_targets

if [ ${#targets[@]} -eq 0 ]; then
    mapfile -t targets < build-fuzz/fuzz-targets.txt
fi

mkdir -p build-fuzz/findings build-fuzz/logs
limit=(-max_total_time="$seconds")
if [ -n "$runs" ]; then
    limit=(-runs="$runs")
fi

run_target() {
    local name="$1"
    local corpora=("tests/fuzz/corpus/$name")
    # The factory presets are seeds of the preset file loader too.
    if [ "$name" = preset_file ]; then corpora+=(resources/presets); fi

    mkdir -p "build-fuzz/corpus/$name"
    local start=$SECONDS result=0
    # Leaks are left to the sanitizer test run: the framework's identifier pool grows with every new name,
    # which would make libFuzzer scan the heap after most inputs.
    "build-fuzz/tests/fuzz/fuzz_$name" -seed="$seed" "${limit[@]}" -timeout=10 -rss_limit_mb=4096 -detect_leaks=0 \
        -dict=tests/fuzz/vorna.dict -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$name-" \
        "build-fuzz/corpus/$name" "${corpora[@]}" > "build-fuzz/logs/$name.log" 2>&1 || result=$?
    echo $((SECONDS - start)) > "build-fuzz/logs/$name.seconds"
    return $result
}

declare -A status
if [ "$parallel" = 1 ]; then
    declare -A pids
    for name in "${targets[@]}"; do run_target "$name" & pids[$name]=$!; done
    for name in "${targets[@]}"; do if wait "${pids[$name]}"; then status[$name]=0; else status[$name]=$?; fi; done
else
    for name in "${targets[@]}"; do if run_target "$name"; then status[$name]=0; else status[$name]=$?; fi; done
fi

failed=0
printf '%-14s %12s %10s %8s  %s\n' target inputs seconds corpus result
for name in "${targets[@]}"; do
    log="build-fuzz/logs/$name.log"
    inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1 || true)
    time=$(cat "build-fuzz/logs/$name.seconds" 2>/dev/null || true)
    units=$(find "build-fuzz/corpus/$name" -type f | wc -l)
    if [ "${status[$name]}" = 0 ]; then result=ok; else result="FINDING (see $log)"; failed=1; fi
    printf '%-14s %12s %10s %8s  %s\n' "$name" "${inputs:-?}" "${time:-?}" "$units" "$result"
done

if [ "$failed" != 0 ]; then
    for name in "${targets[@]}"; do
        [ "${status[$name]}" = 0 ] || { echo "== $name"; grep -E -A30 'ERROR|runtime error|deadly signal|non-finite|removed a user' "build-fuzz/logs/$name.log" | head -60 || true; }
    done
    exit 1
fi
