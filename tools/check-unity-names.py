#!/usr/bin/env python3
"""Lists file-local names that two units of one batched target share.

Units of a library (or test executable) compile in batches: a batch is one translation
unit, so two units that each define the same name in an anonymous namespace, as a static
function or variable, or as a macro, break the batch they share. Which units share a batch
depends on their order, so a name must be unique across the whole target.

Usage: check-unity-names.py [source root]. Prints "name: file, file" per clash and exits 1
when there is one.
"""
import os
import re
import sys
from collections import defaultdict

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))

DECL = [
    re.compile(r'^\s*(?:template\s*<[^>]*>\s*)?(?:struct|class|union)\s+(\w+)\s*(?:final\s*)?[:{]'),
    re.compile(r'^\s*enum(?:\s+class)?\s+(\w+)'),
    re.compile(r'^\s*using\s+(\w+)\s*='),
    re.compile(r'^\s*(?:static\s+)?(?:inline\s+)?(?:constexpr\s+|const\s+)+[\w:<>,\s\*&]*?\b(\w+)\s*(?:\[[^\]]*\])?\s*[=\{;]'),
    re.compile(r'^\s*(?:static\s+)?(?:inline\s+)?(?:constexpr\s+)?(?:const\s+)?[\w:<>,\*&]+(?:\s+[\w:<>,\*&]+)*?[\s\*&]+(\w+)\s*\('),
    re.compile(r'^\s*(?:static\s+)?(?:thread_local\s+)?[\w:<>,]+[\s\*&]+(\w+)\s*(?:=|;|\{)'),
]
KEYWORDS = {'if', 'for', 'while', 'switch', 'return', 'else', 'namespace', 'operator', 'main', 'do', 'case'}


def strip(text):
    text = re.sub(r'/\*.*?\*/', lambda m: '\n' * m.group(0).count('\n'), text, flags=re.S)
    text = re.sub(r'//[^\n]*', '', text)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"'(?:\\.|[^'\\\n])*'", "''", text)
    return text


def local_names(path):
    names = set()
    text = strip(open(path, encoding='utf-8', errors='replace').read())
    depth = 0
    anon = []          # depths at which an anonymous namespace opened
    for line in text.split('\n'):
        m = re.match(r'^\s*#\s*define\s+(\w+)', line)
        if m:
            names.add(m.group(1))
        in_anon = bool(anon) and depth == anon[-1] + 1
        at_file = depth == 0
        if (in_anon or (at_file and re.match(r'^\s*static\b', line))) and not line.lstrip().startswith('#'):
            for rx in DECL:
                m = rx.match(line)
                if m and m.group(1) not in KEYWORDS:
                    name = m.group(1)
                    rest = line[m.end(1):].lstrip()
                    if rest.startswith('(') and rx is DECL[4]:
                        # A function: overloads with other parameters do not clash.
                        params = re.match(r'\(([^)]*)\)', rest)
                        if params:
                            types = [re.sub(r'\s*\w+\s*(=.*)?$', '', p.strip()) or p.strip()
                                     for p in params.group(1).split(',') if p.strip()]
                            name += '(' + ','.join(re.sub(r'\s+', ' ', t) for t in types) + ')'
                    names.add(name)
                    break
        for i, ch in enumerate(line):
            if ch == '{':
                if re.search(r'namespace\s*$', line[:i]):
                    anon.append(depth)
                depth += 1
            elif ch == '}':
                depth -= 1
                if anon and depth == anon[-1]:
                    anon.pop()
    return names


def targets():
    """Folders whose units form one batched target, with the units."""
    groups = defaultdict(list)
    src = os.path.join(ROOT, 'src')
    for walked, dirs, files in os.walk(src):
        rel = os.path.relpath(walked, src).split(os.sep)
        key = 'src/' + rel[0] + ('/ui' if len(rel) > 1 and rel[1] == 'ui' else '')
        for f in files:
            if f.endswith('.cpp') and not (key == 'src/app' and f == 'main.cpp'):
                groups[key].append(os.path.join(walked, f))
    tests = os.path.join(ROOT, 'tests')
    for entry in sorted(os.listdir(tests)):
        folder = os.path.join(tests, entry)
        if os.path.isdir(folder) and entry not in ('fixtures', 'common'):
            for walked, dirs, files in os.walk(folder):
                for f in files:
                    if f.endswith('.cpp'):
                        groups['tests/' + entry].append(os.path.join(walked, f))
    for extra in ('server',):
        folder = os.path.join(ROOT, extra)
        groups[extra] = [os.path.join(folder, f) for f in os.listdir(folder) if f.endswith('.cpp')]
    return groups


def main():
    faults = 0
    for key, units in sorted(targets().items()):
        seen = defaultdict(list)
        for unit in sorted(units):
            for name in local_names(unit):
                seen[name].append(os.path.relpath(unit, ROOT))
        for name, where in sorted(seen.items()):
            if len(where) > 1:
                faults += 1
                print(f"{key}: {name}: {', '.join(where)}")
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
