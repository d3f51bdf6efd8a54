#!/usr/bin/env python3
"""Checks the #include "..." lines of src/ against the layer order written in
docs/LAYERS.md: a folder may include its own layer and the layers below it,
never one above, and the folders may not include each other in a circle.

Includes that still cross the order upwards are listed, each with its
reason, in the ```layer-exceptions block of the same file; the check fails
on any other, and on a listed one that is gone, so the list only shrinks.

Usage: scripts/check_layers.py [--graph] [ROOT]
Exit status 0 when the tree keeps to the order, 1 otherwise (every offending
line is listed as file:line: text)."""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_block(doc, name):
    """The lines of the ```name block, comments dropped."""
    lines, inside = [], False
    with open(doc, encoding="utf-8") as fh:
        for line in fh:
            if line.strip() == "```" + name:
                inside = True
            elif inside and line.strip() == "```":
                break
            elif inside and line.split("#")[0].strip():
                lines.append(line.split("#")[0].split())
    return lines


def read_exceptions(doc):
    """{(file under src/, included header)} from lines 'src/a/b.cc c/d.hh'."""
    out = set()
    for words in read_block(doc, "layer-exceptions"):
        if len(words) != 2:
            sys.exit(f"{doc}: a layer exception is a file and a header: {' '.join(words)}")
        out.add((words[0], words[1]))
    return out


def read_order(doc):
    """The rows of the ```layers block, top row first; each row's folders are
    peers. Returns {folder: rank}, higher ranks above lower ones."""
    rows = read_block(doc, "layers")
    if not rows:
        sys.exit(f"{doc}: no ```layers block")
    rank = {}
    for i, row in enumerate(reversed(rows)):
        for name in row:
            if name in rank:
                sys.exit(f"{doc}: {name} is placed twice")
            rank[name] = i
    return rank


def folder_of(path, rank):
    """The layer a path under src/ belongs to: the longest listed folder that
    holds it ("platform/posix" before "platform")."""
    parts = path.split("/")[:-1]
    for n in range(len(parts), 0, -1):
        name = "/".join(parts[:n])
        if name in rank:
            return name
    return None


def scan(src, rank):
    """Yields (file, line number, text, from-folder, to-folder) per include of
    a file in another folder; unknown folders are reported as errors."""
    unknown = []
    edges = []
    for dirpath, _, files in os.walk(src):
        for name in sorted(files):
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, src)
            if not name.endswith((".cc", ".hh", ".h", ".in")):
                continue
            here = folder_of(rel, rank)
            if here is None:
                unknown.append(f"src/{rel}: folder not placed in docs/LAYERS.md")
                continue
            with open(path, encoding="utf-8", errors="replace") as fh:
                for num, text in enumerate(fh, 1):
                    m = INCLUDE.match(text)
                    if not m or "/" not in m.group(1):
                        continue
                    there = folder_of(m.group(1), rank)
                    if there is None:
                        unknown.append(f"src/{rel}:{num}: {text.strip()}: folder not placed in docs/LAYERS.md")
                    elif there != here:
                        edges.append((f"src/{rel}", num, m.group(1), here, there))
    return edges, unknown


def cycles(edges):
    """Folder pairs and circles among peers: each strongly connected set of
    more than one folder, found by Tarjan's method."""
    graph = {}
    for *_, a, b in edges:
        graph.setdefault(a, set()).add(b)
        graph.setdefault(b, set())
    index, low, stack, on, out = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(graph[v]):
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
                out.append(sorted(group))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return out


def main(argv):
    graph = "--graph" in argv
    args = [a for a in argv if a != "--graph"]
    root = args[0] if args else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    doc = os.path.join(root, "docs", "LAYERS.md")
    rank = read_order(doc)
    allowed = read_exceptions(doc)
    edges, problems = scan(os.path.join(root, "src"), rank)
    kept, used = [], set()
    for edge in edges:
        f, num, header, a, b = edge
        if (f, header) in allowed:
            used.add((f, header))
            continue
        kept.append(edge)
        if rank[b] > rank[a]:
            problems.append(f'{f}:{num}: #include "{header}": {a} may not include {b}, a layer above it')
    for f, header in sorted(allowed - used):
        problems.append(f"docs/LAYERS.md: the exception {f} {header} no longer occurs; remove it")
    for group in cycles(kept):
        problems.append("folders include each other in a circle: " + " <-> ".join(group))
    if graph:
        pairs = {}
        for *_, a, b in edges:
            pairs[(a, b)] = pairs.get((a, b), 0) + 1
        for (a, b), n in sorted(pairs.items()):
            print(f"{a} -> {b}: {n}")
    for p in problems:
        print(p)
    if problems:
        print(f"layer check: {len(problems)} problems (order in docs/LAYERS.md)")
        return 1
    print("layer check: every include keeps to docs/LAYERS.md")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
