#!/usr/bin/env python3
"""Prints a page skeleton for every command, system variable and function row
that has no page in macros/jo.jhf yet, ready to be written and pasted in.

    scripts/help_skeleton.py            # from the root of the tree

The rows are read from src/core/command_rows.hh, src/macro/system_variables.cc
and src/macro/functions.cc; default bindings from src/input/default_bindings.cc.
The unit test HelpFile.EveryCommandVariableAndFunctionHasAPage fails while
any page is missing.
"""
import re
import sys

def read(path):
    with open(path, encoding="latin-1") as f:
        return f.read()

commands = re.findall(r'X\("([^"]+)"', read("src/core/command_rows.hh"))
variables = re.findall(r'^\s+\{"([a-z0-9-]+)", Opt::', read("src/macro/system_variables.cc"), re.M)
functions = re.findall(r'\{"([a-z]{2,3})",\s*Fn::', read("src/macro/functions.cc"))
bindings = {}
for key, command, arg in re.findall(r'\{"([^"]+)", "([^"]+)", (\w+|-?\d+)\}', read("src/input/default_bindings.cc")):
    bindings.setdefault(command, []).append(key if arg == "kNoArg" else f"{key} (argument {arg})")

headers = {line[2:4] + line[4:].rstrip("\n") for line in open("macros/jo.jhf", encoding="latin-1") if line.startswith("!")}
missing = 0
for name in commands:
    if "2 " + name not in headers:
        missing += 1
        print(f"! 2 {name}\nWHAT IT DOES, AND WHAT ITS NUMERIC ARGUMENT DOES.\n")
        print("Default binding: " + (", ".join(bindings.get(name, [])) or "none") + "\n$a")
for name in variables:
    if "5 $" + name not in headers:
        missing += 1
        print(f"! 5 ${name}\nWHAT IT HOLDS, AND WHAT A WRITE DOES.\n$a")
for name in functions:
    if "4 &" + name not in headers:
        missing += 1
        print(f"! 4 &{name}\n&{name} ARGUMENTS: WHAT IT GIVES.")
sys.exit(1 if missing else 0)
