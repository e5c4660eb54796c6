#!/usr/bin/env bash
# Proves that a change left what the editor shows as it was: builds a reference commit and this worktree,
# and compares the editor's component tree (vorna_editortree, at rest and with its panels, menus and
# dialogs open, at every interface size), the editor painted in-process in each of those states at scales
# 1 and 2 (vorna_editortree --pictures), the editor's pictures grabbed from the screen (editorshot: every
# size, panels, the preset menu and dialogs) and the gallery's sheets, the pictures by a SHA-256 of their
# decoded pixels. The tree tool constructs the editor in its own process, so it is built from one source
# against each tree (it drives the editor only through the window); one editorshot, the worktree's,
# photographs both builds' VST3 (it loads the plug-in through the test host). Each build is recorded
# twice. A picture counts as identical when a run of the worktree and a run of the reference agree;
# pictures that differ between runs of one build are marked unstable (the screen grabs can: a few pixels
# one level off), the in-process pictures and the gallery must not.
# Usage: tools/editortree/compare.sh [reference-commit (default: main)]
# Prints, for every picture, the reference's hash, the worktree's hash and whether they agree, and writes
# that list to build-compare/<commit>/pictures.txt.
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
    mkdir -p "$out/editor" "$out/gallery" "$out/painted"
    on_display "$tree" --pictures "$out/painted" > "$out/tree.txt"
    on_display "$editorshot" --out "$out/editor" \
        --plugin "$build/VORNA_artefacts/Release/VST3/VORNA.vst3" > /dev/null
    "$build/tools/gallery/vorna_gallery" "$out/gallery" > /dev/null
    (cd "$out" && find painted editor gallery -name '*.png' | LC_ALL=C sort | while read -r png; do
        echo "$("$pixels_tool" --pixels "$png" | sha256sum | cut -c1-64)  $png"
    done) > "$out/hashes.txt"
}

echo "recording the worktree and $sha twice each ..."
# Two recordings at a time, each on a virtual display of its own.
record build build/tools/editortree/vorna_editortree "$work/worktree" &
record "$work/build" "$work/build/vorna_editortree_ref" "$work/reference" &
wait
record build build/tools/editortree/vorna_editortree "$work/worktree-again" &
record "$work/build" "$work/build/vorna_editortree_ref" "$work/reference-again" &
wait

status=0

for run in worktree-again reference reference-again; do
    if ! diff -q "$work/worktree/tree.txt" "$work/$run/tree.txt" > /dev/null; then
        echo "component tree: $run differs from the worktree (< worktree, >  $run):"
        diff "$work/worktree/tree.txt" "$work/$run/tree.txt" | head -40 || true
        status=1
    fi
done

[ "$status" -eq 0 ] && echo "component tree: identical to $sha ($(grep -c '^==' "$work/worktree/tree.txt") states, $(wc -l < "$work/worktree/tree.txt") lines, two runs each)"

if ! python3 - "$work" "$sha" "$(git rev-parse --short HEAD)$(git diff --quiet HEAD || echo '+changes')" "$pixels_tool" <<'PY'
import subprocess, sys
work, ref_name, our_name, pixels_tool = sys.argv[1:5]

def read(run):
    return dict(reversed(line.split()) for line in open(f"{work}/{run}/hashes.txt") if line.strip())

def pixels(path):
    out = subprocess.run([pixels_tool, "--pixels", path], capture_output=True, check=True).stdout
    size, data = out.split(b"\n", 1)
    return size.decode(), data

def difference(name):
    """How far the worktree's first picture is from the reference's: pixels that differ, largest step."""
    (ours_size, ours), (ref_size, ref) = pixels(f"{work}/worktree/{name}"), pixels(f"{work}/reference/{name}")
    if ours_size != ref_size:
        return f"size {ref_size} -> {ours_size}"
    count = largest = 0
    for i in range(0, len(ours), 4):
        if ours[i:i + 4] != ref[i:i + 4]:
            count += 1
            largest = max(largest, max(abs(a - b) for a, b in zip(ours[i:i + 4], ref[i:i + 4])))
    return f"{count} pixels differ, by up to {largest} levels"

runs = {r: read(r) for r in ("worktree", "worktree-again", "reference", "reference-again")}
names = sorted(set().union(*runs.values()))
lines, differ, unstable = [], [], []
for n in names:
    ours = {runs["worktree"].get(n), runs["worktree-again"].get(n)}
    theirs = {runs["reference"].get(n), runs["reference-again"].get(n)}
    same = bool((ours & theirs) - {None})
    shaky = len(ours) > 1 or len(theirs) > 1
    verdict = "identical" if same else "DIFFERENT (" + difference(n) + ")"
    if shaky:
        verdict += ", unstable between runs of one build"
        unstable.append(n)
    if not same:
        differ.append(n)
    lines.append(f"{n}  {runs['reference'].get(n)}  {runs['worktree'].get(n)}  {verdict}")

header = [f"picture  before ({ref_name})  after ({our_name})  result (SHA-256 of the decoded pixels, first run of each)"]
summary = (f"pictures: {len(names) - len(differ)} of {len(names)} identical to the reference"
           + (f", {len(unstable)} unstable between runs of one build" if unstable else ""))
with open(f"{work}/pictures.txt", "w") as out:
    out.write("\n".join(header + lines + [summary]) + "\n")
print("\n".join(header + lines + [summary]))
for n in differ:
    print(f"differs from the reference in every run: {n}")
sys.exit(1 if differ or any(not n.startswith("editor/") for n in unstable) else 0)
PY
then
    status=1
fi

[ "$status" -eq 0 ] && echo "identical"
exit "$status"
