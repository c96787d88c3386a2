#!/usr/bin/env python3
"""The keys of the include check's units, for scripts/check-includes.

A unit (a source, or a header compiled alone) passes or fails by what the
compiler reads: its own text, the project headers it includes (and theirs),
its flags and the compiler and libraries installed. A unit's key is a hash of
all of them, so that a unit whose key passed once passes again and need not be
compiled: only a change to the unit or to a project header it includes, to its
flags or to the toolchain gives it a new key.

Reads lines "id<TAB>path<TAB>flags" (the path from the project's root, the
flags as the compiler gets them) and the toolchain's description on the
command line; writes "id<TAB>key" for each unit.
"""

import hashlib
import os
import re
import sys

INCLUDE = re.compile(rb'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def main():
    root = os.getcwd()
    toolchain = " ".join(sys.argv[1:]).encode()
    contents = {}
    closures = {}

    def text(path):
        if path not in contents:
            try:
                with open(path, "rb") as f:
                    contents[path] = f.read()
            except OSError:
                contents[path] = None
        return contents[path]

    def resolve(name, here, dirs):
        # As the compiler looks for "name": beside the including file first,
        # then along the include folders. Only files of the project count;
        # the toolchain's own are in its description.
        for folder in [here] + dirs:
            candidate = os.path.normpath(os.path.join(folder, name))
            if candidate.startswith(root + os.sep) and os.path.isfile(candidate):
                return candidate
        return None

    def closure(path, dirs_key, dirs):
        key = (path, dirs_key)
        if key in closures:
            return closures[key]
        seen = {path}
        stack = [path]
        while stack:
            current = stack.pop()
            body = text(current)
            if body is None:
                continue
            for name in INCLUDE.findall(body):
                found = resolve(name.decode(errors="replace"), os.path.dirname(current), dirs)
                if found and found not in seen:
                    seen.add(found)
                    stack.append(found)
        closures[key] = sorted(seen)
        return closures[key]

    for line in sys.stdin:
        unit, path, flags = line.rstrip("\n").split("\t", 2)
        dirs = []
        words = flags.split()
        for i, word in enumerate(words):
            for option in ("-iquote", "-I", "-isystem"):
                if word == option and i + 1 < len(words):
                    dirs.append(words[i + 1])
                elif word.startswith(option) and len(word) > len(option) and option != "-isystem":
                    dirs.append(word[len(option):])
        dirs = [os.path.normpath(d if os.path.isabs(d) else os.path.join(root, d)) for d in dirs]
        digest = hashlib.sha256()
        digest.update(toolchain + b"\0")
        # Where the project lies does not matter, only what it holds.
        digest.update(flags.replace(root, "@").encode() + b"\0")
        for member in closure(os.path.join(root, path), tuple(dirs), dirs):
            body = text(member) or b""
            digest.update(os.path.relpath(member, root).encode() + b"\0")
            digest.update(hashlib.sha256(body).digest())
        print(f"{unit}\t{digest.hexdigest()[:32]}")


if __name__ == "__main__":
    main()
