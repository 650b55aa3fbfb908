#!/usr/bin/env python3
"""Checks what the build merged from the catalogues, as it is installed.

The menu entry carries GenericName, Comment and Keywords in every language
of data/po/LINGUAS, and Name only in English (it is the product's name); the
metainfo carries the summary and each paragraph of the description in every
language; each language's manual page renders with man -l, as man shows it
to a user of that language (LANGUAGE set), in that language (its NAME line
and its DESCRIPTION heading as the catalogue translates them), with no
warning from groff (lintian would let through lines of Chinese, Japanese
or Korean that groff cannot break or adjust; the Chinese page's addendum
lets groff break them, so none is let through here), and with a whatis
entry that lexgrog reads.

Usage: check_translated_files.py BUILT_DATA_DIR SOURCE_DATA_DIR
"""

import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

import po_catalogue

XML_LANG = '{http://www.w3.org/XML/1998/namespace}lang'


def languages_of(source):
    with open(os.path.join(source, 'po', 'LINGUAS'), encoding='utf-8') as linguas:
        return [w for line in linguas if not line.startswith('#') for w in line.split()]


def check_desktop_entry(path, languages):
    findings = []
    with open(path, encoding='utf-8') as entry:
        keys = {line.split('=', 1)[0] for line in entry if '=' in line}
    for language in languages:
        for key in ('GenericName', 'Comment', 'Keywords'):
            if '%s[%s]' % (key, language) not in keys:
                findings.append('%s: the menu entry has no %s[%s]' % (language, key, language))
    translated_names = sorted(k for k in keys if k.startswith('Name['))
    if translated_names:
        findings.append('the menu entry translates the name Vantrel: %s' % translated_names)
    return findings


def is_language(element, language):
    """Whether an element's xml:lang is the language of a catalogue (pt_BR).

    msgfmt 0.21 writes the catalogue's name (pt_BR, zh_CN); 0.23 writes the
    BCP 47 tag that AppStream 1.0 prefers (pt-BR, zh-Hans-CN).
    """
    tag = element.get(XML_LANG, '').replace('_', '-').split('-')
    code, _, region = language.partition('_')
    return tag[0] == code and (tag[-1] == region if region else len(tag) == 1)


def check_metainfo(path, languages):
    findings = []
    component = ElementTree.parse(path).getroot()
    paragraphs = component.findall('description/p')
    english = [p for p in paragraphs if XML_LANG not in p.attrib]
    for language in languages:
        summaries = [s for s in component.findall('summary') if is_language(s, language)]
        if len(summaries) != 1 or not (summaries[0].text or '').strip():
            findings.append('%s: the metainfo has no summary in %s' % (language, language))
        translated = [p for p in paragraphs if is_language(p, language)]
        if len(translated) != len(english):
            findings.append('%s: the metainfo has %d of the description\'s %d paragraphs in %s'
                            % (language, len(translated), len(english), language))
    for tag in ('name', 'developer/name'):
        if any(XML_LANG in e.attrib for e in component.findall(tag)):
            findings.append('the metainfo translates its %s' % tag)
    return findings


def translation_of(catalogue, english):
    for entry in po_catalogue.messages(catalogue):
        if entry.msgid == english:
            return entry.msgstr
    return None


def render(page, language, warnings):
    # As lintian runs man on a page (Lintian::Check::Documentation::Manual).
    environment = dict(os.environ, LANGUAGE=language, LC_ALL='C.UTF-8', MANROFFSEQ='',
                       MANWIDTH='80')
    command = ['man', '--warnings', '-E', 'UTF-8', '-l', '-Tutf8', '-Z', page] if warnings else [
        'man', '-l', page]
    return subprocess.run(command, env=environment, capture_output=True, text=True)


def check_manual_page(page, language, catalogue):
    findings = []
    if not os.path.exists(page):
        return ['%s: no manual page %s' % (language, page)]
    shown = render(page, language, warnings=False)
    text = ' '.join(re.sub('.\b', '', shown.stdout).split())
    if shown.returncode != 0 or not text:
        findings.append('%s: man -l %s fails: %s' % (language, page, shown.stderr.strip()))
    for english in ('vantrel - eleven stopwatches side by side in a small window',
                    'DESCRIPTION'):
        words = translation_of(catalogue, english)
        if not words or ' '.join(words.split()) not in text:
            findings.append('%s: the manual page does not show %r in %s (expected %r)'
                            % (language, english, language, words))
    groff = render(page, language, warnings=True).stderr.splitlines()
    if any(line.strip() for line in groff):
        findings.append('%s: groff warns on the manual page:\n%s' % (language, '\n'.join(groff)))
    whatis = subprocess.run(['lexgrog', page], capture_output=True, text=True)
    if whatis.returncode != 0:
        findings.append('%s: lexgrog reads no whatis entry: %s' % (language, whatis.stdout))
    return findings


def main():
    built, source = sys.argv[1], sys.argv[2]
    languages = languages_of(source)
    findings = check_desktop_entry(os.path.join(built, 'com.orbisk.Vantrel.desktop'), languages)
    findings += check_metainfo(os.path.join(built, 'com.orbisk.Vantrel.metainfo.xml'), languages)
    for language in languages:
        findings += check_manual_page(os.path.join(built, 'man', language, 'vantrel.1'), language,
                                      os.path.join(source, 'man-po', language + '.po'))
    for finding in findings:
        print('FAIL: ' + finding, file=sys.stderr)
    if findings:
        return 1
    print('translated files: menu entry, metainfo and manual pages in %s' % ' '.join(languages))
    return 0


if __name__ == '__main__':
    sys.exit(main())
