#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""tools/check-translations.py on a small tree of its own: a clean tree
passes, and each fault it is there to catch fails it with its message.
Usage: test_check_translations.py CHECKER LUPDATE"""
import os
import shutil
import subprocess
import sys
import tempfile

checker, lupdate = sys.argv[1], sys.argv[2]

CLEAN = r'''#include <QCoreApplication>
#include <QObject>
// 注释里的中文不算，/* 这里的也不算 */
QString shown() { return QCoreApplication::translate("Box", "你好"); }
QString data() { return u"数据"_qs; }
QString raw() { return QCoreApplication::translate("Box", R"(原样)"); }
QChar mark() { return u'中'; }
int number() { return 1'000; }
'''


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def make_tree(root):
    write(f'{root}/src/a.cpp', CLEAN)
    write(f'{root}/tools/translations-allowlist.txt', '# data\nsrc/a.cpp: "数据"\n')
    os.makedirs(f'{root}/translations')
    update(root)
    en = f'{root}/translations/announcer_en.ts'
    with open(en, encoding='utf-8') as f:
        text = f.read()
    text = text.replace('<source>你好</source>\n        <translation type="unfinished"></translation>',
                        '<source>你好</source>\n        <translation>Hello</translation>')
    text = text.replace('<source>原样</source>\n        <translation type="unfinished"></translation>',
                        '<source>原样</source>\n        <translation>As is</translation>')
    write(en, text)


def update(root):
    subprocess.run([lupdate, '-silent', '-locations', 'none', '-no-obsolete', '-source-language', 'zh_CN',
                    f'{root}/src', '-ts', f'{root}/translations/announcer_zh_CN.ts',
                    f'{root}/translations/announcer_en.ts'], check=True, capture_output=True)


def check(root):
    r = subprocess.run([sys.executable, checker, '--lupdate', lupdate, '--root', root],
                       capture_output=True, text=True)
    return r.returncode, r.stdout + r.stderr


def append(root, text):
    with open(f'{root}/src/a.cpp', 'a', encoding='utf-8') as f:
        f.write(text)


# (name, the change to the clean tree, what the message must say)
CASES = [
    ('a Chinese literal outside tr()', lambda r: append(r, 'QString b() { return u"新的"_qs; }\n'),
     'src/a.cpp:9: Chinese text outside tr(): "新的"'),
    ('adjacent literals joined', lambda r: append(r, 'const char* c = "前" "后";\n'),
     'Chinese text outside tr(): "前后"'),
    ('a new text the .ts files lack',
     lambda r: append(r, 'QString n() { return QCoreApplication::translate("Box", "新"); }\n'),
     'lacks the new text [Box] "新"'),
    ('a text that vanished',
     lambda r: write(f'{r}/src/a.cpp', CLEAN.replace(', R"(原样)"', ', "x"').replace('原样', 'x')),
     'holds [Box] "原样", which the sources no longer have'),
    ('an unfinished English translation', lambda r: (append(
        r, 'QString n() { return QCoreApplication::translate("Box", "新"); }\n'), update(r)),
     '[Box] "新" has no finished English translation'),
    ('tr() in a class without Q_OBJECT',
     lambda r: (append(r, 'class Plain : public QObject { void f() { tr("类"); } };\n'), update(r)),
     'lupdate: '),
    ('a stale allowance', lambda r: write(f'{r}/src/a.cpp', CLEAN.replace('u"数据"_qs', 'QString()')),
     '"src/a.cpp: 数据" is no longer in the sources'),
]

failed = 0
with tempfile.TemporaryDirectory() as work:
    clean = f'{work}/clean'
    make_tree(clean)
    code, out = check(clean)
    if code != 0:
        print(f'FAIL: the clean tree fails:\n{out}')
        failed += 1
    for name, change, expected in CASES:
        root = f'{work}/case'
        shutil.rmtree(root, ignore_errors=True)
        shutil.copytree(clean, root)
        change(root)
        code, out = check(root)
        if code == 0 or expected not in out:
            print(f'FAIL: {name}: exit {code}, expected "{expected}" in:\n{out}')
            failed += 1
print(f'{len(CASES) + 1 - failed} passed, {failed} failed')
sys.exit(1 if failed else 0)
