#!/usr/bin/env python3
"""Fails when a language of data/po/LINGUAS is not complete.

For the menu entry and metainfo (data/po) and the manual page
(data/man-po), the English is extracted afresh from the sources and merged
into each language's catalogue, as scripts/update-data-po does. Every string
must then be translated and not fuzzy (a fuzzy entry is one whose English
changed since it was translated), msgfmt --check must pass, and each
translation must keep the English's markup: the manual page's B<>, I<> and
E<> (with the literal names inside them, such as B<vantrel> or
B<QT_SCALE_FACTOR>, unchanged), the metainfo's tags, and the menu entry's
keywords as a list ending in ';'. The committed templates must be those the
sources give. Each finding names the language, the catalogue and the string.

Usage: check_translations.py DATA_DIR
"""

import collections
import os
import re
import subprocess
import sys
import tempfile

import po_catalogue

CATALOGUES = (
    # (what it translates, folder under data/, template, kind of markup)
    ('menu entry and metainfo', 'po', 'vantrel.pot', 'data'),
    ('manual page', 'man-po', 'vantrel.1.pot', 'man'),
)

# po4a's inline markup: B<bold>, I<italic>, E<escape>.
MAN_MARKUP = re.compile(r'([BIE])<([^<>]*)>')
# What is typed or read literally (a command, a variable, a value, a key
# cap such as F1): the same in every language. Words such as Space or Tab
# are key names, which a language may name its own way.
LITERAL = re.compile(r'[a-z0-9_.;?+-]+|[A-Z0-9_]+')
XML_TAG = re.compile(r'</?[A-Za-z][^<>]*>')


def markup_problems(kind, english, translation):
    """How a translation's markup differs from the English's; empty if not."""
    problems = []
    if kind == 'man':
        marks = MAN_MARKUP.findall(english)
        translated_marks = MAN_MARKUP.findall(translation)
        letters = collections.Counter(letter for letter, _ in marks)
        translated_letters = collections.Counter(letter for letter, _ in translated_marks)
        if letters != translated_letters:
            problems.append('markup %s in English, %s in the translation' % (
                sorted(letters.elements()), sorted(translated_letters.elements())))
        translated_contents = collections.Counter(mark for mark in translated_marks)
        for mark in marks:
            if LITERAL.fullmatch(mark[1]) and translated_contents[mark] == 0:
                problems.append('%s<%s> is missing or changed' % mark)
    else:
        tags = collections.Counter(XML_TAG.findall(english))
        if tags != collections.Counter(XML_TAG.findall(translation)):
            problems.append('the tags differ from the English %s' % sorted(tags))
        if english.endswith(';'):
            items = translation.split(';')
            if not translation.endswith(';') or any(not i.strip() for i in items[:-1]):
                problems.append("keywords must be a list of words each ending in ';'")
            elif any(i != i.strip() for i in items):
                problems.append('a keyword starts or ends with a space')
    return problems


def run(command):
    return subprocess.run(command, capture_output=True, text=True)


def shorten(text, length=70):
    text = ' '.join(text.split())
    return repr(text if len(text) <= length else text[:length - 3] + '...')


def check(data_dir, work):
    findings = []
    with open(os.path.join(data_dir, 'po', 'LINGUAS'), encoding='utf-8') as linguas:
        languages = [w for line in linguas if not line.startswith('#') for w in line.split()]
    if not languages:
        return ['po/LINGUAS lists no language']
    extracted = run(['bash', os.path.join(data_dir, 'po', 'extract-templates.sh'), work])
    if extracted.returncode != 0:
        return ['the English could not be extracted:\n' + extracted.stderr]
    for what, folder, template, kind in CATALOGUES:
        fresh = os.path.join(work, template)
        committed = os.path.join(data_dir, folder, template)
        english = [(e.context, e.msgid) for e in po_catalogue.messages(fresh)]
        if not os.path.exists(committed) or english != [
                (e.context, e.msgid) for e in po_catalogue.messages(committed)]:
            findings.append('%s/%s is not the English of the sources: '
                            'scripts/update-data-po remakes it' % (folder, template))
        for language in languages:
            name = '%s/%s.po' % (folder, language)
            catalogue = os.path.join(data_dir, folder, language + '.po')
            if not os.path.exists(catalogue):
                findings.append('%s: no catalogue %s for the %s' % (language, name, what))
                continue
            compiled = run(['msgfmt', '--check', '--statistics', '-o', os.devnull, catalogue])
            print('%s: %s' % (name, compiled.stderr.strip()))
            if compiled.returncode != 0:
                findings.append('%s: %s does not compile:\n%s' % (language, name, compiled.stderr))
                continue
            merged = os.path.join(work, '%s-%s.po' % (folder, language))
            merging = run(['msgmerge', '--quiet', '--previous', '-o', merged, catalogue, fresh])
            if merging.returncode != 0:
                findings.append('%s: %s cannot be merged:\n%s' % (language, name, merging.stderr))
                continue
            for entry in po_catalogue.messages(merged):
                string = shorten(entry.msgid)
                if not entry.msgstr:
                    findings.append('%s: %s: untranslated: %s' % (language, name, string))
                elif entry.fuzzy:
                    findings.append('%s: %s: fuzzy (the English changed): %s'
                                    % (language, name, string))
                else:
                    for problem in markup_problems(kind, entry.msgid, entry.msgstr):
                        findings.append('%s: %s: %s: %s' % (language, name, problem, string))
    return findings


def main():
    data_dir = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as work:
        findings = check(data_dir, work)
    for finding in findings:
        print('FAIL: ' + finding, file=sys.stderr)
    if findings:
        return 1
    print('translations: every language complete')
    return 0


if __name__ == '__main__':
    sys.exit(main())
