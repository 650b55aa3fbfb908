"""Reads a gettext catalogue (.po or .pot) into its entries.

Enough of the format for the catalogues of data/: msgctxt, msgid, msgstr
(and the plural forms, read but not told apart), flags, source references
and obsolete entries. It neither writes catalogues nor checks their syntax:
msgfmt --check does that.
"""

import ast
from dataclasses import dataclass, field


@dataclass
class Entry:
    msgid: str = ''
    msgstr: str = ''
    context: str = ''
    flags: set = field(default_factory=set)
    references: list = field(default_factory=list)
    obsolete: bool = False

    @property
    def header(self):
        return self.msgid == '' and not self.context

    @property
    def fuzzy(self):
        return 'fuzzy' in self.flags


def _unquote(text):
    # A po string is a C string literal: Python reads its escapes the same.
    return ast.literal_eval(text.strip())


def read(path):
    entries = []
    entry = Entry()
    key = None
    started = False

    def finish():
        nonlocal entry, started, key
        if started:
            entries.append(entry)
        entry, started, key = Entry(), False, None

    with open(path, encoding='utf-8') as lines:
        for line in lines:
            line = line.rstrip('\n')
            if not line.strip():
                finish()
                continue
            if line.startswith('#~'):
                entry.obsolete = True
                line = line[2:].lstrip()
                if not line or line.startswith('|'):
                    continue
            elif line.startswith('#,'):
                entry.flags |= {flag.strip() for flag in line[2:].split(',')}
                continue
            elif line.startswith('#:'):
                entry.references += line[2:].split()
                continue
            elif line.startswith('#'):
                continue
            if line.startswith('"'):
                if key is not None:
                    setattr(entry, key, getattr(entry, key) + _unquote(line))
                continue
            word, _, rest = line.partition(' ')
            if word in ('msgid', 'msgid_plural'):
                key = 'msgid' if word == 'msgid' else None
            elif word == 'msgctxt':
                key = 'context'
            elif word == 'msgstr' or word.startswith('msgstr['):
                # Plural forms (none here today) are read as one text.
                key = 'msgstr'
            if key is None:
                continue
            started = True
            setattr(entry, key, getattr(entry, key) + _unquote(rest))
    finish()
    return entries


def messages(path):
    """The catalogue's live entries: no header, nothing obsolete."""
    return [e for e in read(path) if not e.header and not e.obsolete]
