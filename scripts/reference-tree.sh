# Sourced by the compare scripts: exports a reference commit's tree once into build-compare/<commit>/src and
# sets `sha`, `work` (build-compare/<commit>) and `jobs`. Expects to run at the repository root.
reference_tree()
{
    sha="$(git rev-parse --short "$1")"
    work="build-compare/$sha"
    jobs="${JOBS:-$(nproc)}"

    if [ ! -f "$work/src/CMakeLists.txt" ]; then
        rm -rf "$work/src"
        mkdir -p "$work/src"
        git archive "$sha" | tar -x -C "$work/src"
    fi
}
