#!/usr/bin/env bash
# Builds the identity tool against a reference commit and against this worktree, runs both and compares
# their hashes. Usage: tools/identity/compare.sh [reference-commit (default: main)] [scenarios (default: 200)]
# Exit status 0: identical output; 1: a difference (the differing lines are printed).
set -euo pipefail
cd "$(dirname "$0")/../.."

ref="${1:-main}"
scenarios="${2:-200}"
source scripts/reference-tree.sh
reference_tree "$ref"
mkdir -p "$work/src/tools/identity-ref"
cp tools/identity/IdentityMain.cpp "$work/src/tools/identity-ref/"
if ! grep -q vorna_identity_ref "$work/src/CMakeLists.txt"; then
    cat >> "$work/src/CMakeLists.txt" <<'CMAKE'
add_executable (vorna_identity_ref tools/identity-ref/IdentityMain.cpp)
target_link_libraries (vorna_identity_ref PRIVATE vorna_shared)
CMAKE
fi

cmake -S "$work/src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DVORNA_BUILD_TESTS=OFF > /dev/null
cmake --build "$work/build" -j"$jobs" --target vorna_identity_ref > /dev/null

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j"$jobs" --target vorna_identity > /dev/null

"$work/build/vorna_identity_ref" "$scenarios" > "$work/reference.txt"
build/tools/identity/vorna_identity "$scenarios" > "$work/worktree.txt"

if diff "$work/reference.txt" "$work/worktree.txt"; then
    echo "identical to $sha over $scenarios scenarios: $(tail -1 "$work/worktree.txt")"
else
    echo "differs from $sha (lines above: < reference, > this worktree)"
    exit 1
fi
