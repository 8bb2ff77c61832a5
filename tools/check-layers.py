#!/usr/bin/env python3
"""Checks that every include of a project header runs down the layers.

A project header is one that exists below src/; it is checked whether a line names it as
"…" or as <…>.

In src/: README's layout block names the libraries lowest first (a line "src/<library>/")
and, under each, its concern folders lowest first (two spaces and "<folder>/"); a
library's window library is its "ui/" line, whose folders follow at four spaces. A unit
may include units of its own folder, of a folder listed before its own in the same
library, and of the libraries below its own: a model library only model libraries below
it, a window library the model and window libraries of its subsystem and below. Files
directly in a library's folder rank below its concern folders unless a "./" line places
them.

Outside src/, each tree has its own rule:
- tests/<sub>/: the library its executable links (the DEPS of lynvale_test in
  tests/<sub>/CMakeLists.txt) and those below it; tests/common/, and tests/common/ui/ only
  in an executable that links a window library.
- tests/common/: its sources (lynvale_testsupport) the foundation only; its headers the
  model libraries; tests/common/ui/ any library.
- tests/fuzz/: the model libraries, the stand-in server's readers (server/) and
  tests/common/.
- bench/: the model libraries; a program that bench/CMakeLists.txt links with lynvale_app
  any library.
- server/: the foundation only.

Usage: check-layers.py [source root]. Prints every include that runs up, as
"file:line: message", and exits 1 when there is one.
"""
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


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


def below(lower, upper):
    """Whether library lower lies below library upper (another library)."""
    return (lower.subsystem <= upper.subsystem and lower.window <= upper.window
            and (lower.subsystem, lower.window) != (upper.subsystem, upper.window))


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


def includes(full):
    """(line number, included path) of each include of a file."""
    for number, line in enumerate(open(full, encoding='utf-8', errors='replace'), 1):
        m = INCLUDE.match(line)
        if m:
            yield number, m.group(1) or m.group(2)


def source_files(top):
    for walked, dirs, files in os.walk(top):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(('.h', '.cpp')):
                yield os.path.join(walked, name)


def check_src(libraries, faults):
    src = os.path.join(ROOT, 'src')
    for full in source_files(src):
        path = os.path.relpath(full, src)
        where = place(path, libraries)
        if where is None:
            faults.append(f"src/{path}:1: library not in README's layout")
            continue
        library, own = where
        if library.rank(own) is None:
            faults.append(f"src/{path}:1: folder {library.name}/{own} not in README's layout")
            continue
        for number, target in includes(full):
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
            if not below(lib, library):
                faults.append(f"{here}: includes {target}: library {lib.name} is not below {library.name}")


# ---- the trees outside src/ ---------------------------------------------------------------


def library_of_target(name, libraries):
    """The layout's library of a CMake target lynvale_<name>, or None."""
    name = name[len('lynvale_'):] if name.startswith('lynvale_') else None
    if name is None:
        return None
    if name.endswith('_ui') and name[:-3] + '/ui' in libraries:
        return libraries[name[:-3] + '/ui']
    return libraries.get(name)


def linked(libraries, tops):
    """Every library that linking the libraries tops brings along."""
    return [lib for lib in libraries.values() if any(lib is top or below(lib, top) for top in tops)]


class Rule:
    """What the files of one tree (named Where in the messages) may include: libraries of
    src/ (Allowed), and whether tests/common, tests/common/ui and server/ are open to them."""

    def __init__(self, where, allowed, common=False, common_ui=False, server=False):
        self.where = where
        self.allowed = allowed
        self.common = common
        self.common_ui = common_ui
        self.server = server


def test_links(libraries):
    """The libraries each test folder's executable links (the DEPS of its lynvale_test in
    tests/CMakeLists.txt or tests/<sub>/CMakeLists.txt), by folder name."""
    links = {}
    tests = os.path.join(ROOT, 'tests')
    for walked, dirs, files in os.walk(tests):
        if 'CMakeLists.txt' not in files:
            continue
        here = os.path.relpath(walked, tests)
        text = open(os.path.join(walked, 'CMakeLists.txt'), encoding='utf-8').read()
        for m in re.finditer(r'lynvale_test\(\s*\S+\s+\$\{CMAKE_CURRENT_SOURCE_DIR\}(/[\w-]+)?(.*?)\)', text, re.S):
            folder = m.group(1)[1:] if m.group(1) else here
            deps = re.search(r'\bDEPS\b(.*)', m.group(2), re.S)
            for name in (deps.group(1).split() if deps else []):
                if lib := library_of_target(name, libraries):
                    links.setdefault(folder, []).append(lib)
    return links


def test_rule(sub, links, libraries):
    tops = links.get(sub, [])
    window = any(top.window for top in tops)
    return Rule(f'tests/{sub}', linked(libraries, tops), common=True, common_ui=window)


def models(libraries):
    return [lib for lib in libraries.values() if not lib.window]


def bench_rules(libraries):
    """The bench programs (file stems) that link the program entry."""
    cmake = os.path.join(ROOT, 'bench', 'CMakeLists.txt')
    text = open(cmake, encoding='utf-8').read() if os.path.exists(cmake) else ''
    whole = {m.group(1) for m in re.finditer(r'target_link_libraries\(\s*(\w+)\s+PRIVATE\s+lynvale_app\b', text)}
    # A header of bench/ that only those programs include is theirs.
    folder = os.path.join(ROOT, 'bench')
    users = {}
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if name.endswith('.cpp'):
            for m in re.finditer(r'#include\s+"(\w+)\.h"', open(os.path.join(folder, name), encoding='utf-8').read()):
                users.setdefault(m.group(1), set()).add(os.path.splitext(name)[0])
    whole |= {header for header, stems in users.items() if stems <= whole}
    return whole


def out_of_src_rules(libraries):
    """(tree folder, rule for a file there) pairs; the rule is a function of the file's path."""
    foundation = [libraries['foundation']] if 'foundation' in libraries else []
    whole_benches = bench_rules(libraries)
    links = test_links(libraries)

    def rule_for(path):
        parts = path.split('/')
        if parts[0] == 'server':
            return Rule('server/', foundation)
        if parts[0] == 'bench':
            stem = os.path.splitext(parts[-1])[0]
            if stem in whole_benches:
                return Rule('bench/' + stem, list(libraries.values()))
            return Rule('bench/', models(libraries))
        if parts[0] != 'tests' or len(parts) < 3:
            return None
        sub = parts[1]
        if sub == 'common':
            if parts[2] == 'ui':
                return Rule('tests/common/ui', list(libraries.values()), common=True, common_ui=True)
            if path.endswith('.cpp'):
                return Rule('the sources of tests/common', foundation, common=True)
            return Rule('the headers of tests/common', models(libraries), common=True)
        if sub == 'fuzz':
            return Rule('tests/fuzz', models(libraries), common=True, server=True)
        if sub == 'fixtures':
            return None
        return test_rule(sub, links, libraries)

    return rule_for


def check_outside(libraries, faults):
    rule_for = out_of_src_rules(libraries)
    src = os.path.join(ROOT, 'src')
    tests = os.path.join(ROOT, 'tests')
    for tree in ('tests', 'bench', 'server'):
        top = os.path.join(ROOT, tree)
        if not os.path.isdir(top):
            continue
        for full in source_files(top):
            path = os.path.relpath(full, ROOT)
            rule = rule_for(path)
            if rule is None:
                continue
            for number, target in includes(full):
                here = f"{path}:{number}"
                if target.startswith('common/') and os.path.exists(os.path.join(tests, target)):
                    if target.startswith('common/ui/') and not rule.common_ui:
                        faults.append(f"{here}: includes {target}: the window test support is not open to {rule.where}")
                    elif not rule.common:
                        faults.append(f"{here}: includes {target}: the test support is not open to {rule.where}")
                    continue
                if target.startswith('server/') and os.path.exists(os.path.join(ROOT, target)):
                    if not rule.server and not path.startswith(('server/', 'tests/server/')):
                        faults.append(f"{here}: includes {target}: the stand-in server is not open to {rule.where}")
                    continue
                if not os.path.exists(os.path.join(src, target)):
                    continue  # its own folder's, or not a header of ours
                other = place(target, libraries)
                if other is None:
                    continue
                lib = other[0]
                if lib not in rule.allowed:
                    faults.append(f"{here}: includes {target}: library {lib.name} is not open to {rule.where}")


def main():
    libraries = read_layout()
    faults = []
    check_src(libraries, faults)
    check_outside(libraries, faults)
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-layers: {len(faults)} include(s) run up the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
