#!/usr/bin/env python3
"""Checks that every include in engine/ and game/ runs downwards through the layers.

    engine <- data <- progress <- battle <- view (presentation, ui, ui/windows, services)
           <- multiplayer <- app

A file may include its own layer and the layers below it; engine/ includes nothing of game/.
Every other include is printed as file:line and the check fails, unless it is listed in
EXCEPTIONS below with its reason. `--self-test` plants an upward include in a scratch copy and
shows that the check catches it.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

# Folder (under game/, or "engine") to its layer's rank; the view's four folders are one layer.
RANKS = {
    "engine": 0,
    "data": 1,
    "progress": 2,
    "battle": 3,
    "presentation": 4,
    "ui": 4,
    "services": 4,
    "multiplayer": 5,
    "app": 6,
}

# (folder of the including file, included path): reason. Keep each one argued.
EXCEPTIONS = {
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(rel_path):
    """The layer folder of a path relative to the repository ("game/ui/windows/X.h" -> "ui")."""
    parts = rel_path.split("/")
    if parts[0] == "engine":
        return "engine"
    if parts[0] == "game" and len(parts) > 2:
        return parts[1]
    return None


def included_folder(root, including, target):
    """The layer folder an include names: a path from the repository or game/ root, or one
    relative to the including file."""
    for base in (root, os.path.join(root, "game"), os.path.dirname(os.path.join(root, including))):
        candidate = os.path.normpath(os.path.join(base, target))
        if os.path.exists(candidate):
            return folder_of(os.path.relpath(candidate, root).replace(os.sep, "/"))
    first = target.split("/")[0]
    return first if first in RANKS else None


def check(root):
    problems = []
    for top in ("engine", "game"):
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                own = folder_of(rel)
                if own not in RANKS:
                    if own is not None:
                        problems.append(f"{rel}:1: folder {own!r} is not a known layer")
                    continue
                with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        other = included_folder(root, rel, target)
                        if other is None or other not in RANKS:
                            continue
                        if RANKS[other] <= RANKS[own]:
                            continue
                        key = (own, os.path.normpath(target).replace(os.sep, "/"))
                        if key in EXCEPTIONS:
                            continue
                        problems.append(f"{rel}:{number}: {own} includes \"{target}\" ({other} lies above it)")
    return problems


def self_test(root):
    """Copies the tree's sources into a scratch folder, plants an upward include in data/ and
    expects the check to fail naming that file and line; the untouched copy must pass."""
    with tempfile.TemporaryDirectory() as scratch:
        for top in ("engine", "game"):
            shutil.copytree(os.path.join(root, top), os.path.join(scratch, top),
                            ignore=shutil.ignore_patterns("*.txt", "*.md"))
        clean = check(scratch)
        if clean:
            print("self-test: the unchanged copy already fails", file=sys.stderr)
            return 1
        planted = os.path.join(scratch, "game", "data", "PlantedUpwardInclude.cpp")
        with open(planted, "w", encoding="utf-8") as f:
            f.write('#include "data/Items.h"\n#include "battle/SceneController.h"\n')
        found = check(scratch)
        expected = "game/data/PlantedUpwardInclude.cpp:2:"
        if len(found) != 1 or not found[0].startswith(expected):
            print("self-test: the planted upward include was not reported as " + expected, file=sys.stderr)
            for p in found:
                print("  " + p, file=sys.stderr)
            return 1
        # The script itself, run on the planted tree, must fail.
        run = subprocess.run([sys.executable, os.path.abspath(__file__), "--root", scratch],
                             capture_output=True, text=True)
        if run.returncode == 0 or expected not in run.stdout:
            print("self-test: the check passed on a planted upward include", file=sys.stderr)
            return 1
    print("layer check self-test: a planted upward include fails the check")
    return 0


def main(argv):
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    if "--root" in argv:
        root = argv[argv.index("--root") + 1]
    if "--self-test" in argv:
        return self_test(root)
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) run against the layers "
              "(engine <- data <- progress <- battle <- view <- multiplayer <- app)")
        return 1
    print("layer check: every include runs downwards")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
