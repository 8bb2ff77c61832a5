#!/usr/bin/env python3
"""The layering check passes on the tree and fails, naming file and line, on planted includes:
in src/ (quoted and angle-bracket), in tests/, bench/ and server/."""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..'))
CHECK = os.path.join(ROOT, 'tools', 'check-layers.py')

# (file that gets the include, the include as written, what the check must say)
PLANTS = [
    ('src/foundation/core/SafeFiles.cpp', '"foundation/server/uServerCall.h"',
     'foundation/server is above foundation/core'),
    ('src/register/horse/uWeight.cpp', '"shell/tree/uMainTree.h"',
     'library shell is not below register'),
    ('src/register/horse/uWeight.cpp', '<shell/tree/uMainTree.h>',
     'library shell is not below register'),
    ('src/nutrition/feeds/Feed.h', '"foundation/ui/WaitCursor.h"',
     'library foundation/ui is not below nutrition'),
    ('src/register/ui/horse/uNewHorse.cpp', '"output/mail/EMailUI.h"',
     'library output is not below register/ui'),
    ('tests/register/StableTest.cpp', '"horsewindows/stable/frmStable.h"',
     'library horsewindows is not open to tests/register'),
    ('tests/register/StableTest.cpp', '<shell/tree/uMainTree.h>',
     'library shell is not open to tests/register'),
    ('tests/register/StableTest.cpp', '"common/ui/ShotSupport.h"',
     'the window test support is not open to tests/register'),
    ('tests/common/TestMain.cpp', '"register/horse/uHorse.h"',
     'library register is not open to the sources of tests/common'),
    ('tests/common/RecordingNotifier.h', '"shell/ui/main/frmMain.h"',
     'library shell/ui is not open to the headers of tests/common'),
    ('bench/bench_feedlist.cpp', '"shell/ui/main/frmMain.h"',
     'library shell/ui is not open to bench/'),
    ('server/DevStore.cpp', '"nutrition/feeds/Feed.h"',
     'library nutrition is not open to server/'),
]


def run(root):
    return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


def main():
    failures = []
    clean = run(ROOT)
    if clean.returncode != 0:
        failures.append('the tree itself fails:\n' + clean.stdout)
    sources = shutil.ignore_patterns('fixtures', 'data', 'corpus', '*.png', '*.xml', '*.json')
    with tempfile.TemporaryDirectory() as tmp:
        shutil.copy(os.path.join(ROOT, 'README.md'), tmp)
        for tree in ('src', 'tests', 'bench', 'server'):
            shutil.copytree(os.path.join(ROOT, tree), os.path.join(tmp, tree), ignore=sources)
        for target, include, message in PLANTS:
            path = os.path.join(tmp, target)
            original = open(path, encoding='utf-8').read()
            lines = original.split('\n')
            lines.insert(1, f'#include {include}')
            open(path, 'w', encoding='utf-8').write('\n'.join(lines))
            result = run(tmp)
            open(path, 'w', encoding='utf-8').write(original)
            expected = f'{target}:2: includes {include[1:-1]}: {message}'
            if result.returncode != 1 or expected not in result.stdout:
                failures.append(f'planted {include} in {target}: expected "{expected}", got '
                                f'{result.returncode}:\n{result.stdout}')
    for failure in failures:
        print(failure)
    print(f'{1 + len(PLANTS) - len(failures)} passed, {len(failures)} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
