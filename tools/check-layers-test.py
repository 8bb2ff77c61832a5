#!/usr/bin/env python3
"""The layering check passes on the tree and fails, naming file and line, on planted includes."""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..'))
CHECK = os.path.join(ROOT, 'tools', 'check-layers.py')

# (file that gets the include, the include, what the check must say)
PLANTS = [
    ('src/foundation/core/SafeFiles.cpp', 'foundation/server/uServerCall.h',
     'foundation/server is above foundation/core'),
    ('src/register/horse/uWeight.cpp', 'shell/tree/uMainTree.h',
     'library shell is not below register'),
    ('src/nutrition/feeds/Feed.h', 'foundation/ui/WaitCursor.h',
     'library foundation/ui is not below nutrition'),
    ('src/register/ui/horse/uNewHorse.cpp', 'output/mail/EMailUI.h',
     'library output is not below register/ui'),
]


def run(root):
    return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


def main():
    failures = []
    clean = run(ROOT)
    if clean.returncode != 0:
        failures.append('the tree itself fails:\n' + clean.stdout)
    for target, include, message in PLANTS:
        with tempfile.TemporaryDirectory() as tmp:
            shutil.copy(os.path.join(ROOT, 'README.md'), tmp)
            shutil.copytree(os.path.join(ROOT, 'src'), os.path.join(tmp, 'src'))
            path = os.path.join(tmp, target)
            lines = open(path, encoding='utf-8').read().split('\n')
            lines.insert(1, f'#include "{include}"')
            open(path, 'w', encoding='utf-8').write('\n'.join(lines))
            result = run(tmp)
            expected = f'{target}:2: includes {include}: {message}'
            if result.returncode != 1 or expected not in result.stdout:
                failures.append(f'planted {include} in {target}: expected "{expected}", got '
                                f'{result.returncode}:\n{result.stdout}')
    for failure in failures:
        print(failure)
    print(f'{1 + len(PLANTS) - len(failures)} passed, {len(failures)} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
