#!/usr/bin/env bash
# Runs the processBlock benchmark built from this worktree's source against a reference commit and against
# this worktree, alternating the two, pinned to one core, and prints the median ns per stereo frame of each.
# Usage: benchmarks/compare.sh [reference-commit (default: main)] [rounds (default: 5)]
# Environment: CPU (core to pin to, default 7), FILTER (benchmark regex, default ^processBlock), MIN_TIME (default 0.2).
set -euo pipefail
cd "$(dirname "$0")/.."

ref="${1:-main}"
rounds="${2:-5}"
source scripts/reference-tree.sh
reference_tree "$ref"
mkdir -p "$work/src/benchmarks-ref"
cp benchmarks/ProcessBlockBenchmark.cpp benchmarks/BenchmarkMain.cpp "$work/src/benchmarks-ref/"
if ! grep -q vorna_processblock_ref "$work/src/CMakeLists.txt"; then
    cat >> "$work/src/CMakeLists.txt" <<'CMAKE'
find_package (benchmark REQUIRED)
add_executable (vorna_processblock_ref benchmarks-ref/ProcessBlockBenchmark.cpp benchmarks-ref/BenchmarkMain.cpp)
target_link_libraries (vorna_processblock_ref PRIVATE vorna_shared benchmark::benchmark)
CMAKE
fi

cmake -S "$work/src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DVORNA_BUILD_TESTS=OFF > /dev/null
cmake --build "$work/build" -j"$jobs" --target vorna_processblock_ref > /dev/null
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j"$jobs" --target vorna_benchmarks > /dev/null

out="$work/bench"
rm -rf "$out"
mkdir -p "$out"
args=(--benchmark_format=json --benchmark_min_time="${MIN_TIME:-0.2}" --benchmark_filter="${FILTER:-^processBlock}")

for round in $(seq 1 "$rounds"); do
    taskset -c "${CPU:-7}" "$work/build/vorna_processblock_ref" "${args[@]}" > "$out/ref-$round.json"
    taskset -c "${CPU:-7}" build/benchmarks/vorna_benchmarks "${args[@]}" > "$out/new-$round.json"
done

python3 - "$out" "$sha" <<'PY'
import json, glob, statistics, sys
out, sha = sys.argv[1], sys.argv[2]
def load(prefix):
    runs = {}
    for f in sorted(glob.glob(f"{out}/{prefix}-*.json")):
        for b in json.load(open(f))["benchmarks"]:
            runs.setdefault(b["name"], []).append(b["ns_per_frame"])
    return runs
ref, new = load("ref"), load("new")
print(f"{'benchmark':40} {sha + ' ns/frame':>16} {'worktree ns/frame':>18} {'change':>8}")
for name in ref:
    r, n = statistics.median(ref[name]), statistics.median(new.get(name, [float('nan')]))
    print(f"{name:40} {r:16.2f} {n:18.2f} {100.0 * (n - r) / r:+7.1f}%")
PY
