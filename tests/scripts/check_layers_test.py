#!/usr/bin/env python3
"""The layer check on small trees: what it must refuse and what it accepts."""
import os
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_layers.py")

DOC = """# Layers
```layers
top
mid peer
low
```
```layer-exceptions
{exceptions}
```
"""

# (what it shows, files as {path: text}, exceptions, expected exit status, text the output must hold)
CASES = [
    ("a folder includes one below it", {"mid/a.cc": '#include "low/b.hh"\n'}, "", 0, "keeps to"),
    ("a folder includes one above it", {"low/b.cc": '#include "mid/a.hh"\n'}, "", 1,
     'src/low/b.cc:1: #include "mid/a.hh": low may not include mid'),
    ("peers include each other both ways",
     {"mid/a.cc": '#include "peer/p.hh"\n', "peer/p.cc": '#include "mid/a.hh"\n'}, "", 1, "mid <-> peer"),
    ("a peer includes another one way", {"mid/a.cc": '#include "peer/p.hh"\n'}, "", 0, "keeps to"),
    ("a listed exception is accepted", {"low/b.cc": '#include "top/t.hh"\n'}, "src/low/b.cc top/t.hh  # why", 0,
     "keeps to"),
    ("a listed exception that is gone", {"low/b.cc": "\n"}, "src/low/b.cc top/t.hh", 1, "no longer occurs"),
    ("a folder not in the order", {"other/c.cc": "\n"}, "", 1, "folder not placed"),
    ("own-folder and system includes", {"low/b.cc": '#include <vector>\n#include "b.hh"\n#include "low/c.hh"\n'}, "",
     0, "keeps to"),
]


def run(files, exceptions):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "docs"))
        with open(os.path.join(root, "docs", "LAYERS.md"), "w") as fh:
            fh.write(DOC.format(exceptions=exceptions))
        for path, text in files.items():
            full = os.path.join(root, "src", path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as fh:
                fh.write(text)
        r = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return r.returncode, r.stdout + r.stderr


def main():
    failed = 0
    for name, files, exceptions, status, text in CASES:
        code, out = run(files, exceptions)
        if code != status or text not in out:
            failed += 1
            print(f"FAIL {name}: exit {code}, wanted {status} with {text!r}\n{out}")
    print(f"{len(CASES) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
