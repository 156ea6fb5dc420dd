#!/usr/bin/env python3
"""Adds English texts to both shipped language files (UTF-16 LE with BOM, CR LF), before the
closing "End" line, or replaces the text of a key they already hold.

    scripts/add-text.py KEY "text" [KEY "text" ...]

Several developers may add texts at once: the files are changed under a lock."""
import fcntl
import pathlib
import sys

FILES = ["slang_default.lng", "slang_gb.lng"]


def update(path: pathlib.Path, entries):
    lines = path.read_bytes().decode("utf-16").split("\r\n")
    for key, text in entries:
        entry = f"{key} || {text}"
        at = next((i for i, l in enumerate(lines) if l.split(" || ")[0] == key), None)
        if at is not None:
            lines[at] = entry
        else:
            end = max(i for i, l in enumerate(lines) if l.strip() == "End")
            lines.insert(end, entry)
    path.write_bytes("\r\n".join(lines).encode("utf-16"))


def main():
    args = sys.argv[1:]
    if not args or len(args) % 2:
        sys.exit(__doc__)
    entries = list(zip(args[::2], args[1::2]))
    for key, _ in entries:
        if not key or " " in key or "|" in key:
            sys.exit(f"not a key: {key!r}")
    folder = pathlib.Path(__file__).resolve().parent.parent / "resources"
    with open(folder / FILES[0], "rb") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        for name in FILES:
            update(folder / name, entries)


if __name__ == "__main__":
    main()
