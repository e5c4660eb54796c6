#!/usr/bin/env bash
# Fails when the project's own #include lines form a circle: a header and its .cpp count as one unit, so a
# .cpp including a header that leads back to its own header is a circle too. Also fails when a file under
# ui/kit/ includes ui/editor/, or one under processor/ includes ui/.
# Usage: tools/includecheck.sh   (exit status 0: no circle)
set -euo pipefail
cd "$(dirname "$0")/.."
python3 - <<'PY'
import os, re, sys
roots = ["processor", "ui", "tools", "tests", "benchmarks"]
files = [os.path.join(d, f) for r in roots for d, _, fs in os.walk(r) for f in fs if f.endswith((".h", ".cpp"))]
known = set(files)
unit = lambda p: os.path.splitext(p)[0]
edges, bad = {}, []
for f in files:
    for inc in re.findall(r'^\s*#\s*include\s+"([^"]+)"', open(f, errors="replace").read(), re.M):
        for cand in (os.path.normpath(os.path.join(os.path.dirname(f), inc)), os.path.normpath(inc)):
            if cand in known:
                if unit(cand) != unit(f):
                    edges.setdefault(unit(f), set()).add(unit(cand))
                if f.startswith("ui/kit/") and cand.startswith("ui/editor/"):
                    bad.append(f"{f} includes {cand}")
                if f.startswith("processor/") and cand.startswith("ui/"):
                    bad.append(f"{f} includes {cand}")
                break
state, stack, cycles = {}, [], []
def visit(u):
    state[u] = 1; stack.append(u)
    for v in sorted(edges.get(u, ())):
        if state.get(v) == 1:
            cycles.append(stack[stack.index(v):] + [v])
        elif v not in state:
            visit(v)
    stack.pop(); state[u] = 2
sys.setrecursionlimit(10000)
for u in sorted(edges):
    if u not in state:
        visit(u)
for c in cycles:
    print("include circle: " + " -> ".join(c))
for b in bad:
    print("layering: " + b)
print(f"{len(edges)} units checked: " + ("no include circle" if not cycles and not bad else "problems above"))
sys.exit(1 if cycles or bad else 0)
PY
