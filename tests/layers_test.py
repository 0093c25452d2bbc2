#!/usr/bin/env python3
"""The folders of src/ include only the folders below them: core nothing
but itself, the checker's parts core, the front ends whatever they stand on.
A new include that points up fails here with the file and the line."""
import pathlib
import re
import sys

# Each folder and the folders it may include besides itself.
BELOW = {
    "core": set(),
    "mapfile": {"core"},
    "rules": {"core", "mapfile"},
    "workdir": {"core"},
    "run": {"core", "mapfile", "workdir"},
    "findings": {"core"},
    "fixes": {"core", "mapfile"},
    "drawing": {"core", "mapfile", "rules", "findings"},
    "cli": {"core", "mapfile", "rules", "workdir", "run", "findings", "fixes", "drawing"},
    "lsp": {"core", "mapfile", "rules", "workdir", "run", "findings", "fixes", "drawing"},
    "app": {"core", "mapfile", "rules", "workdir", "run", "findings", "drawing"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')


def main():
    src = pathlib.Path(sys.argv[1]) / "src"
    faults = []
    folders = {p.name for p in src.iterdir() if p.is_dir()}
    for folder in sorted(folders - BELOW.keys()):
        faults.append(f"src/{folder}/ is not placed among the layers of this test")
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".def") or not path.is_file():
            continue
        folder = path.relative_to(src).parts[0]
        allowed = BELOW.get(folder, set()) | {folder}
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if match and match.group(1) in folders and match.group(1) not in allowed:
                faults.append(f"{path.relative_to(src.parent)}:{number}: {folder} includes "
                              f"{match.group(1)}, which stands above it")
    for fault in faults:
        print(fault)
    print(f"layers: {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
