#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the program's translations against its sources.

1. Every string literal in src/ that holds a Chinese character is a text
   lupdate finds (in tr(), QCoreApplication::translate, QT_TR_NOOP or
   QT_TRANSLATE_NOOP) in the same file, unless it is data listed in
   tools/translations-allowlist.txt.
2. translations/announcer_zh_CN.ts and announcer_en.ts hold exactly the
   texts lupdate finds in src/ now: none new, none vanished.
3. Every text of announcer_en.ts has its English translation, finished.

Usage: check-translations.py [--lupdate PATH] [--root TREE]
On a failure it says what to do; `cmake --build build --target
update_translations` brings both files in line with the sources.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TS_FILES = ['translations/announcer_zh_CN.ts', 'translations/announcer_en.ts']


def source_dir():
    return os.path.join(ROOT, 'src')


def allowlist_path():
    return os.path.join(ROOT, 'tools', 'translations-allowlist.txt')
HEX = set('0123456789abcdefABCDEF')
CJK = re.compile('[\u3000-\u303f\u3400-\u9fff\uff00-\uffef]')
UPDATE = 'cmake --build build --target update_translations'

# A string literal with its prefix (u8, u, U, L) and a raw string's delimiter.
LITERAL = re.compile(r'(?:u8|u|U|L)?(?:R"([^()\\\s]{0,16})\(|")')


def sources():
    for folder, _, names in os.walk(source_dir()):
        for name in sorted(names):
            if name.endswith(('.cpp', '.h', '.h.in')):
                yield os.path.join(folder, name)


def unescape(text):
    """The text of an ordinary literal's body, its escapes resolved."""
    out = []
    i = 0
    simple = {'n': '\n', 't': '\t', 'r': '\r', '"': '"', "'": "'", '\\': '\\', '0': '\0'}
    while i < len(text):
        c = text[i]
        if c == '\\' and i + 1 < len(text):
            n = text[i + 1]
            if n in 'uU':
                width = 4 if n == 'u' else 8
                out.append(chr(int(text[i + 2:i + 2 + width], 16)))
                i += 2 + width
                continue
            out.append(simple.get(n, n))
            i += 2
            continue
        out.append(c)
        i += 1
    return ''.join(out)


def literals(path):
    """(line, text) of every string literal in a C++ file, adjacent
    literals joined as the compiler joins them."""
    with open(path, encoding='utf-8') as f:
        code = f.read()
    found = []
    i = 0
    line = 1
    last_end = None  # where the previous literal ended, to join adjacent ones
    while i < len(code):
        c = code[i]
        if c == '\n':
            line += 1
            i += 1
            continue
        if code.startswith('//', i):
            end = code.find('\n', i)
            i = len(code) if end < 0 else end
            continue
        if code.startswith('/*', i):
            end = code.find('*/', i + 2)
            end = len(code) if end < 0 else end + 2
            line += code.count('\n', i, end)
            i = end
            continue
        if c == "'":
            # A character literal, or a digit separator (1'000).
            if (i > 0 and code[i - 1] in HEX and i + 1 < len(code) and code[i + 1] in HEX
                    and code[i - 1] != 'u'):
                i += 1
                continue
            j = i + 1
            while j < len(code) and code[j] != "'":
                j += 2 if code[j] == '\\' else 1
            i = j + 1
            continue
        m = LITERAL.match(code, i)
        if m and (i == 0 or not (code[i - 1].isalnum() or code[i - 1] == '_')):
            start_line = line
            if m.group(1) is not None:
                close = ')' + m.group(1) + '"'
                end = code.find(close, m.end())
                body = code[m.end():end]
                i = end + len(close)
            else:
                j = m.end()
                while code[j] != '"':
                    j += 2 if code[j] == '\\' else 1
                body = unescape(code[m.end():j])
                i = j + 1
            line += body.count('\n') if m.group(1) is not None else 0
            between = code[last_end:m.start()] if last_end is not None else None
            if between is not None and between.strip() == '' and found:
                found[-1] = (found[-1][0], found[-1][1] + body)
            else:
                found.append((start_line, body))
            # A user-defined suffix such as _qs belongs to the literal.
            while i < len(code) and (code[i].isalnum() or code[i] == '_'):
                i += 1
            last_end = i
            continue
        if not c.isspace():
            last_end = None
        i += 1
    return found


def read_ts(path):
    """{(context, source, comment): (translation, type, [files])}"""
    messages = {}
    for context in ET.parse(path).getroot().iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            key = (name, message.findtext('source'), message.findtext('comment') or '')
            translation = message.find('translation')
            forms = translation.findall('numerusform') if translation is not None else []
            text = ([f.text or '' for f in forms] if forms else
                    [translation.text or ''] if translation is not None else [''])
            kind = translation.get('type', '') if translation is not None else 'unfinished'
            files = [loc.get('filename') for loc in message.iter('location')]
            messages[key] = (text, kind, files)
    return messages


def run_lupdate(lupdate, folder):
    """The texts lupdate finds in src/ now, with the files they are in, and
    what lupdate warned of."""
    ts = os.path.join(folder, 'fresh_zh_CN.ts')
    lst = os.path.join(folder, 'sources.lst')
    with open(lst, 'w', encoding='utf-8') as f:
        f.write('\n'.join(sources()) + '\n')
    result = subprocess.run([lupdate, '-silent', '-locations', 'absolute', '-source-language', 'zh_CN',
                             '@' + lst, '-ts', ts], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f'check-translations: lupdate failed:\n{result.stdout}{result.stderr}')
    # A tr() in a class without Q_OBJECT is looked up at run time under
    # another context than the one lupdate files it under: never translated.
    warnings = [line for line in (result.stdout + result.stderr).splitlines() if line.strip()]
    fresh = read_ts(ts)
    for key, (text, kind, files) in fresh.items():
        fresh[key] = (text, kind, [os.path.normpath(os.path.join(folder, f)) for f in files])
    return fresh, warnings


def read_allowlist():
    """{(relative path, text)} and {relative path} of whole files."""
    texts, files = set(), set()
    with open(allowlist_path(), encoding='utf-8') as f:
        for number, raw in enumerate(f, 1):
            entry = raw.rstrip('\n')
            if not entry.strip() or entry.lstrip().startswith('#'):
                continue
            path, sep, text = entry.partition(': ')
            if not sep and entry.endswith(':'):
                files.add(entry[:-1])
            elif sep and text.startswith('"') and text.endswith('"'):
                texts.add((path, unescape(text[1:-1])))
            else:
                sys.exit(f'check-translations: {allowlist_path()}:{number}: not "path: \\"text\\"" nor "path:"')
    return texts, files


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--lupdate', default='/usr/lib/qt6/bin/lupdate')
    parser.add_argument('--root', help='the tree to check (the repository by default)')
    args = parser.parse_args()
    global ROOT
    if args.root:
        ROOT = os.path.abspath(args.root)
    failures = []

    with tempfile.TemporaryDirectory() as folder:
        fresh, warnings = run_lupdate(args.lupdate, folder)
    for warning in warnings:
        failures.append(f'lupdate: {warning}')
    translated = {}
    for (context, source, _), (_, _, files) in fresh.items():
        for path in files:
            translated.setdefault(path, set()).add(source)

    allowed_texts, allowed_files = read_allowlist()
    used_allowances = set()
    for path in sources():
        relative = os.path.relpath(path, ROOT)
        if relative in allowed_files:
            used_allowances.add((relative, None))
            continue
        for line, text in literals(path):
            if not CJK.search(text):
                continue
            if text in translated.get(path, ()):
                continue
            if (relative, text) in allowed_texts:
                used_allowances.add((relative, text))
                continue
            failures.append(f'{relative}:{line}: Chinese text outside tr(): "{text}"\n'
                            f'    put it in tr() (or QCoreApplication::translate), or, when it is data that'
                            f' must not change with the language, list it in tools/translations-allowlist.txt')
    for relative, text in sorted(allowed_texts - {a for a in used_allowances if a[1] is not None}):
        failures.append(f'tools/translations-allowlist.txt: "{relative}: {text}" is no longer in the sources;'
                        ' remove it')
    for relative in sorted(allowed_files - {a[0] for a in used_allowances if a[1] is None}):
        failures.append(f'tools/translations-allowlist.txt: "{relative}:" is no longer a source file; remove it')

    wanted = set(fresh)
    for ts in TS_FILES:
        path = os.path.join(ROOT, ts)
        if not os.path.exists(path):
            failures.append(f'{ts} is missing; run {UPDATE}')
            continue
        held = read_ts(path)
        live = {k for k, (_, kind, _) in held.items() if kind not in ('obsolete', 'vanished')}
        for context, source, _ in sorted(wanted - live):
            failures.append(f'{ts}: lacks the new text [{context}] "{source}"; run {UPDATE}'
                            + (' and translate it' if ts.endswith('_en.ts') else ''))
        for context, source, _ in sorted(set(held) - wanted):
            failures.append(f'{ts}: holds [{context}] "{source}", which the sources no longer have;'
                            f' run {UPDATE}')
        if ts.endswith('_en.ts'):
            for key, (text, kind, _) in sorted(held.items()):
                context, source, _ = key
                if key in wanted and (kind or not all(t.strip() for t in text)):
                    failures.append(f'{ts}: [{context}] "{source}" has no finished English translation')

    for failure in failures:
        print(failure.replace('\n', '\\n'))
    if failures:
        print(f'check-translations: {len(failures)} problem(s)')
        return 1
    print(f'check-translations: {len(fresh)} texts, all in tr() and translated')
    return 0


if __name__ == '__main__':
    sys.exit(main())
