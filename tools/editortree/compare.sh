#!/usr/bin/env bash
# Proves that a change left what the editor shows as it was: builds a reference commit and this worktree,
# and compares the editor's component tree (vorna_editortree, at rest and with its panels, menus and
# dialogs open), the editor's pictures (editorshot: every size, panels, the preset menu and dialogs) and
# the gallery's sheets, the pictures by a SHA-256 of their decoded pixels. The worktree's set is made twice
# first: what differs between two runs of one build is reported as unstable, not as a change.
# Usage: tools/editortree/compare.sh [reference-commit (default: main)]
# Exit status 0: identical; 1: a difference (printed).
set -euo pipefail
cd "$(dirname "$0")/../.."

ref="${1:-main}"
source scripts/reference-tree.sh
reference_tree "$ref"
mkdir -p "$work/src/tools/editortree-ref"
cp tools/editortree/EditorTreeMain.cpp "$work/src/tools/editortree-ref/"
if ! grep -q vorna_editortree_ref "$work/src/CMakeLists.txt"; then
    cat >> "$work/src/CMakeLists.txt" <<'CMAKE'
add_executable (vorna_editortree_ref tools/editortree-ref/EditorTreeMain.cpp tests/support/XErrorHandler.cpp)
target_link_libraries (vorna_editortree_ref PRIVATE vorna_shared X11)
CMAKE
fi

echo "building the worktree in build and $sha in $work/build ..."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j"$jobs" --target vorna_editortree editorshot vorna_gallery > /dev/null
cmake -S "$work/src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$work/build" -j"$jobs" --target vorna_editortree_ref editorshot vorna_gallery > /dev/null

pixels_tool="$PWD/build/tools/editortree/vorna_editortree"
on_display() { xvfb-run -a -s "-screen 0 1920x1200x24" "$@"; }

# record <build folder> <tree tool> <output folder>: the tree, the pictures and their pixel hashes.
record()
{
    local build="$1" tree="$2" out="$3"
    rm -rf "$out"
    mkdir -p "$out/editor" "$out/gallery"
    on_display "$tree" > "$out/tree.txt"
    on_display "$build/tools/editorshot/editorshot" --out "$out/editor" \
        --plugin "$build/VORNA_artefacts/Release/VST3/VORNA.vst3" > /dev/null
    "$build/tools/gallery/vorna_gallery" "$out/gallery" > /dev/null
    (cd "$out" && find editor gallery -name '*.png' | LC_ALL=C sort | while read -r png; do
        echo "$("$pixels_tool" --pixels "$png" | sha256sum | cut -c1-64)  $png"
    done) > "$out/hashes.txt"
}

echo "recording the worktree twice and $sha once ..."
record build build/tools/editortree/vorna_editortree "$work/worktree"
record build build/tools/editortree/vorna_editortree "$work/worktree-again"
record "$work/build" "$work/build/vorna_editortree_ref" "$work/reference"

status=0

if ! diff -q "$work/worktree/tree.txt" "$work/worktree-again/tree.txt" > /dev/null \
    || ! diff -q "$work/worktree/hashes.txt" "$work/worktree-again/hashes.txt" > /dev/null; then
    echo "unstable: two runs of the worktree differ (these are not compared):"
    diff "$work/worktree/hashes.txt" "$work/worktree-again/hashes.txt" || true
    diff "$work/worktree/tree.txt" "$work/worktree-again/tree.txt" | head -20 || true
    status=1
fi

echo "pixel hashes (SHA-256 of the decoded pixels), this worktree:"
cat "$work/worktree/hashes.txt"

if diff "$work/reference/tree.txt" "$work/worktree/tree.txt" > "$work/tree.diff"; then
    echo "component tree: identical to $sha ($(grep -c '^==' "$work/worktree/tree.txt") states, $(wc -l < "$work/worktree/tree.txt") lines)"
else
    echo "component tree: differs from $sha (< reference, > this worktree; all in $work/tree.diff):"
    head -40 "$work/tree.diff"
    status=1
fi

if diff "$work/reference/hashes.txt" "$work/worktree/hashes.txt" > "$work/hashes.diff"; then
    echo "pictures: identical to $sha ($(wc -l < "$work/worktree/hashes.txt") files)"
else
    echo "pictures: differ from $sha (< reference, > this worktree):"
    cat "$work/hashes.diff"
    status=1
fi

[ "$status" -eq 0 ] && echo "identical"
exit "$status"
