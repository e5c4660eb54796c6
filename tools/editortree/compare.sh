#!/usr/bin/env bash
# Proves that a change left what the editor shows as it was: builds a reference commit and this worktree,
# and compares the editor's component tree (vorna_editortree, at rest and with its panels, menus and
# dialogs open), the editor's pictures (editorshot: every size, panels, the preset menu and dialogs) and
# the gallery's sheets, the pictures by a SHA-256 of their decoded pixels. One editorshot, the worktree's,
# photographs both builds' VST3 (it loads the plug-in through the test host and grabs the screen once the
# editor is at rest); the tree tool constructs the editor in its own process, so it is built from one source
# against each tree (it drives the editor only through the window). Each build is recorded twice; a
# picture counts as identical when a run of the worktree and a run of the reference agree, and pictures
# that differ between runs of one build are listed as unstable.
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
cmake --build build -j"$jobs" --target vorna_editortree editorshot vorna_gallery VORNA_VST3 > /dev/null
cmake -S "$work/src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$work/build" -j"$jobs" --target vorna_editortree_ref vorna_gallery VORNA_VST3 > /dev/null

pixels_tool="$PWD/build/tools/editortree/vorna_editortree"
editorshot="$PWD/build/tools/editorshot/editorshot"
on_display() { xvfb-run -a -s "-screen 0 1920x1200x24" "$@"; }

# record <build folder> <tree tool> <output folder>: the tree, the pictures and their pixel hashes.
record()
{
    local build="$1" tree="$2" out="$3"
    rm -rf "$out"
    mkdir -p "$out/editor" "$out/gallery"
    on_display "$tree" > "$out/tree.txt"
    on_display "$editorshot" --out "$out/editor" \
        --plugin "$build/VORNA_artefacts/Release/VST3/VORNA.vst3" > /dev/null
    "$build/tools/gallery/vorna_gallery" "$out/gallery" > /dev/null
    (cd "$out" && find editor gallery -name '*.png' | LC_ALL=C sort | while read -r png; do
        echo "$("$pixels_tool" --pixels "$png" | sha256sum | cut -c1-64)  $png"
    done) > "$out/hashes.txt"
}

echo "recording the worktree and $sha twice each ..."
record build build/tools/editortree/vorna_editortree "$work/worktree"
record build build/tools/editortree/vorna_editortree "$work/worktree-again"
record "$work/build" "$work/build/vorna_editortree_ref" "$work/reference"
record "$work/build" "$work/build/vorna_editortree_ref" "$work/reference-again"

status=0

for run in worktree-again reference reference-again; do
    if ! diff -q "$work/worktree/tree.txt" "$work/$run/tree.txt" > /dev/null; then
        echo "component tree: $run differs from the worktree (< worktree, >  $run):"
        diff "$work/worktree/tree.txt" "$work/$run/tree.txt" | head -40 || true
        status=1
    fi
done

[ "$status" -eq 0 ] && echo "component tree: identical to $sha ($(grep -c '^==' "$work/worktree/tree.txt") states, $(wc -l < "$work/worktree/tree.txt") lines, two runs each)"

echo "pixel hashes (SHA-256 of the decoded pixels), this worktree, first run:"
cat "$work/worktree/hashes.txt"

if ! python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
def read(run):
    return dict(reversed(line.split()) for line in open(f"{work}/{run}/hashes.txt") if line.strip())
runs = {r: read(r) for r in ("worktree", "worktree-again", "reference", "reference-again")}
names = sorted(set().union(*runs.values()))
differ, unstable = [], []
for n in names:
    ours = {runs["worktree"].get(n), runs["worktree-again"].get(n)}
    theirs = {runs["reference"].get(n), runs["reference-again"].get(n)}
    if len(ours) > 1 or len(theirs) > 1:
        unstable.append(n)
    if not (ours & theirs) - {None}:
        differ.append(n)
for n in unstable:
    print(f"unstable between runs of one build: {n}")
for n in differ:
    print(f"differs from the reference in every run: {n}")
print(f"pictures: {len(names) - len(differ)} of {len(names)} identical to the reference in at least one run"
      + (f", {len(unstable)} unstable between runs" if unstable else ""))
sys.exit(1 if differ else 0)
PY
then
    status=1
fi

[ "$status" -eq 0 ] && echo "identical"
exit "$status"
