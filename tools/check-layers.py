#!/usr/bin/env python3
"""Checks that every include in src/ runs down the layers that README's layout lists.

README's layout block names the libraries lowest first (a line "src/<library>/") and,
under each, its concern folders lowest first (two spaces and "<folder>/"); a library's
window library is its "ui/" line, whose folders follow at four spaces. A unit may include
units of its own folder, of a folder listed before its own in the same library, and of
the libraries below its own: a model library only model libraries below it, a window
library the model and window libraries of its subsystem and below. Files directly in a
library's folder rank below its concern folders unless a "./" line places them.

Usage: check-layers.py [source root]. Prints every include that runs up, as
"file:line: message", and exits 1 when there is one.
"""
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


class Library:
    def __init__(self, name, subsystem, window):
        self.name = name            # "register" or "register/ui"
        self.subsystem = subsystem  # position of its subsystem, lowest first
        self.window = window        # a window library
        self.folders = []           # concern folders, lowest first ("." for its own files)

    def rank(self, folder):
        if folder in self.folders:
            return self.folders.index(folder)
        return -1 if folder == '.' else None


def read_layout():
    text = open(os.path.join(ROOT, 'README.md'), encoding='utf-8').read()
    block = re.search(r'^## Layout\n.*?^```\n(.*?)^```', text, re.S | re.M)
    if not block:
        sys.exit("check-layers: README.md has no layout block")
    libraries = {}
    current = model = None
    standalone = None
    subsystem = 0
    for line in block.group(1).splitlines():
        m = re.match(r'^src/([\w-]+)/\s+(.*)$', line)
        if m:
            subsystem += 1
            window = 'model library' not in m.group(2)
            number = subsystem
            if window and 'program entry' not in m.group(2):
                # Window libraries of their own are siblings: none includes another.
                standalone = standalone or subsystem
                number = standalone
            current = model = Library(m.group(1), number, window)
            libraries[current.name] = current
            continue
        if model is None:
            continue
        m = re.match(r'^  (\.|[\w-]+)/(\s|$)', line)
        if m:
            if m.group(1) == 'ui':
                current = Library(model.name + '/ui', model.subsystem, True)
                libraries[current.name] = current
            else:
                current = model
                current.folders.append(m.group(1))
            continue
        m = re.match(r'^    (\.|[\w-]+)/(\s|$)', line)
        if m and current is not model:
            current.folders.append(m.group(1))
            continue
        if re.match(r'^\S', line):
            model = current = None
    return libraries


def place(path, libraries):
    """(library, folder) of a path below src/, or None."""
    parts = path.split('/')
    if len(parts) < 2 or parts[0] not in libraries:
        return None
    library = libraries[parts[0]]
    rest = parts[1:]
    if rest[0] == 'ui' and parts[0] + '/ui' in libraries:
        library = libraries[parts[0] + '/ui']
        rest = rest[1:]
    return library, (rest[0] if len(rest) > 1 else '.')


def main():
    libraries = read_layout()
    src = os.path.join(ROOT, 'src')
    faults = []
    for walked, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(('.h', '.cpp')):
                continue
            full = os.path.join(walked, name)
            path = os.path.relpath(full, src)
            where = place(path, libraries)
            if where is None:
                faults.append(f"src/{path}:1: library not in README's layout")
                continue
            library, own = where
            if library.rank(own) is None:
                faults.append(f"src/{path}:1: folder {library.name}/{own} not in README's layout")
                continue
            for number, line in enumerate(open(full, encoding='utf-8'), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                beside = os.path.normpath(os.path.join(os.path.dirname(path), target))
                if os.path.exists(os.path.join(src, beside)):
                    if '/' not in target:
                        continue  # a unit's own header, or one of its own folder
                    target = beside
                elif not os.path.exists(os.path.join(src, target)):
                    continue  # not a header of ours (generated, Qt's)
                other = place(target, libraries)
                if other is None:
                    continue
                lib, folder = other
                here = f"src/{path}:{number}"
                if lib is library:
                    rank = library.rank(folder)
                    if rank is None:
                        faults.append(f"{here}: includes {target}: folder {lib.name}/{folder} not in README's layout")
                    elif rank > library.rank(own):
                        faults.append(f"{here}: includes {target}: {lib.name}/{folder} is above {library.name}/{own}")
                    continue
                below = (lib.subsystem <= library.subsystem and lib.window <= library.window
                         and (lib.subsystem, lib.window) != (library.subsystem, library.window))
                if not below:
                    faults.append(f"{here}: includes {target}: library {lib.name} is not below {library.name}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-layers: {len(faults)} include(s) run up the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
