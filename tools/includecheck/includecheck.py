#!/usr/bin/env python3
# Checks the project's own #include lines (run from anywhere: tools/includecheck/includecheck.py).
# Fails on an include circle between files, on a file under ui/kit/ including ui/editor/ and on a file
# under processor/ including ui/. Also lists, as warnings, circles between units (a header and its .cpp
# taken as one: a .cpp including a header that leads back to its own header).
import os
import re
import sys

os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
roots = ["processor", "ui", "tools", "tests", "benchmarks"]
files = sorted(os.path.join(d, f) for r in roots for d, _, fs in os.walk(r) for f in fs if f.endswith((".h", ".cpp")))
known = set(files)


def includes(path):
    for inc in re.findall(r'^\s*#\s*include\s+"([^"]+)"', open(path, errors="replace").read(), re.M):
        for candidate in (os.path.normpath(os.path.join(os.path.dirname(path), inc)), os.path.normpath(inc)):
            if candidate in known:
                yield candidate
                break


def circles(edges):
    state, stack, found = {}, [], []

    def visit(u):
        state[u] = 1
        stack.append(u)
        for v in sorted(edges.get(u, ())):
            if state.get(v) == 1:
                found.append(stack[stack.index(v):] + [v])
            elif v not in state:
                visit(v)
        stack.pop()
        state[u] = 2

    for u in sorted(edges):
        if u not in state:
            visit(u)
    return found


sys.setrecursionlimit(10000)
file_edges, unit_edges, layering = {}, {}, []
unit = lambda p: os.path.splitext(p)[0]

for f in files:
    for inc in includes(f):
        file_edges.setdefault(f, set()).add(inc)
        if unit(inc) != unit(f):
            unit_edges.setdefault(unit(f), set()).add(unit(inc))
        if (f.startswith("ui/kit/") and inc.startswith("ui/editor/")) or (f.startswith("processor/") and inc.startswith("ui/")):
            layering.append(f"{f} includes {inc}")

file_circles = circles(file_edges)
for c in file_circles:
    print("include circle: " + " -> ".join(c))
for c in circles(unit_edges):
    print("warning: circle between units (header + .cpp): " + " -> ".join(c))
for b in layering:
    print("layering: " + b)
ok = not file_circles and not layering
print(f"{len(files)} files: " + ("no include circle, layering kept" if ok else "problems above"))
sys.exit(0 if ok else 1)
