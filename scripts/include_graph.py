#!/usr/bin/env python3
"""Counts the includes that run up the layers, and the cycles between folders.

Every folder under src/ sits on a floor; an include from a file on one floor
of a header on a higher floor runs the wrong way. Folders on the same floor
may include each other, but the folder graph (a -> b when a file in a
includes a header in b) should have no cycles.

  scripts/include_graph.py [--check] [SRC]   # SRC defaults to src/ of this checkout

With --check it exits with status 1 when any include runs up the floors or
any folders form a cycle (scripts/checks/10-layers.sh).
"""
import os
import re
import sys
from collections import defaultdict

# Lowest first. The engine's core holds the objects, the scene, reflection and
# the field codec; data loads scene files; the subsystems build on both; the
# engine's roll-call of its components sits on top of the engine. In the game,
# foundation holds what every folder shares (events, singletons, the run's
# state and the interfaces of the managers above); sound, vibration and pools
# serve everyone; progress is the saved record and the shop; the runner, its
# rails and the goods act on it; the screen shows all of them; the session
# owns the run and drives the rest.
FLOORS = [
    ("engine core", ["platform/core"]),
    ("engine data", ["platform/data"]),
    ("engine subsystems", ["platform/audio", "platform/camera", "platform/fx", "platform/jni", "platform/loop",
                           "platform/physics", "platform/prefs", "platform/render", "platform/spline",
                           "platform/tween", "platform/ui", "platform/window"]),
    ("engine top", ["platform"]),
    ("art", ["art"]),
    ("game foundation", ["foundation"]),
    ("game services", ["feedback", "pools"]),
    ("game progress", ["progress"]),
    ("game world", ["player", "cargo"]),
    ("game screen", ["ui"]),
    ("game session", ["session"]),
    ("tools", ["tools"]),
    ("app", ["app"]),
]
FLOOR_OF = {folder: i for i, (_, folders) in enumerate(FLOORS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path):
    """The deepest folder of the floor table that holds path (relative to src/)."""
    parts = os.path.dirname(path).split("/")
    while parts:
        key = "/".join(parts)
        if key in FLOOR_OF:
            return key
        parts.pop()
    return None


def main():
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    src = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "src")
    upward = []
    edges = defaultdict(set)
    for root, _, files in os.walk(src):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(root, name)
            rel = os.path.relpath(full, src)
            here = folder_of(rel)
            if here is None:
                continue
            with open(full, encoding="utf-8") as f:
                text = f.read()
            for target in INCLUDE.findall(text):
                there = folder_of(target)
                if there is None or there == here:
                    continue
                edges[here].add(there)
                if FLOOR_OF[there] > FLOOR_OF[here]:
                    upward.append((rel, target))
    for rel, target in sorted(upward):
        print(f"up: {rel} -> {target}")
    # Cycles: strongly connected folder groups of more than one folder.
    index, low, stack, on, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in edges[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for v in list(edges):
        if v not in index:
            visit(v)
    for g in groups:
        print("cycle: " + " <-> ".join(g))
    print(f"{len(upward)} includes run up the floors; {len(groups)} folder cycles")
    return 1 if check and (upward or groups) else 0


if __name__ == "__main__":
    sys.exit(main())
