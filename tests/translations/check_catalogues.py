#!/usr/bin/env python3
"""Fails, naming the text and the language, when a catalogue falls behind.

The program's texts are what lupdate finds in the sources (every call to
vcl::Translate), read into a scratch catalogue; each language's catalogue,
translations/vantrel_XX.ts, must hold every one of them translated (not
missing, not unfinished, not empty), with the same placeholders (%1, %2) as
the English, each as many times. A catalogue in the folder that the build
does not list is a failure too: it would never be built.

Usage: check_catalogues.py --lupdate PATH --sources ROOT --languages de fr ...
                           [--catalogues FOLDER]
"""

import argparse
import collections
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

# What scripts/update-translations gives lupdate, but the catalogue.
LUPDATE_ARGUMENTS = ["-silent", "-tr-function-alias", "translate+=Translate",
                     "-locations", "none"]
SOURCE_FOLDERS = ["app", "counting", "forms", "vcl"]


def messages(path):
    """{(context, source): translation element} of a .ts file."""
    found = {}
    for context in ElementTree.parse(path).getroot().iter("context"):
        name = context.findtext("name", "")
        for message in context.iter("message"):
            found[(name, message.findtext("source", ""))] = message.find("translation")
    return found


def placeholders(text):
    return collections.Counter(re.findall(r"%[1-9]", text))


def problems(program_texts, language, catalogue):
    """What is wrong with one language's catalogue, a line for each text."""
    if not os.path.exists(catalogue):
        return [f"{language}: no catalogue {catalogue}"]
    try:
        entries = messages(catalogue)
    except ElementTree.ParseError as error:
        return [f"{language}: {catalogue} is not a catalogue: {error}"]
    found = []
    for context, source in sorted(program_texts):
        where = f"{language}: '{source}' (context {context})"
        translation = entries.get((context, source))
        kind = translation.get("type", "") if translation is not None else ""
        if translation is None or kind in ("vanished", "obsolete"):
            found.append(f"{where}: no entry")
        elif kind == "unfinished":
            found.append(f"{where}: unfinished")
        elif not (translation.text or "").strip():
            found.append(f"{where}: empty translation")
        elif placeholders(translation.text) != placeholders(source):
            found.append(f"{where}: placeholders differ from the English: "
                         f"'{translation.text}'")
    return found


def program_texts(lupdate, sources):
    with tempfile.TemporaryDirectory() as scratch:
        current = os.path.join(scratch, "current.ts")
        subprocess.run([lupdate, *LUPDATE_ARGUMENTS, *SOURCE_FOLDERS, "-ts", current],
                       cwd=sources, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        return set(messages(current))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lupdate", required=True)
    parser.add_argument("--sources", required=True)
    parser.add_argument("--languages", nargs="+", required=True)
    parser.add_argument("--catalogues")
    arguments = parser.parse_args()
    folder = arguments.catalogues or os.path.join(arguments.sources, "translations")
    texts = program_texts(arguments.lupdate, arguments.sources)
    if not texts:
        print("FAIL: lupdate found none of the program's texts", file=sys.stderr)
        return 1
    found = []
    for language in arguments.languages:
        found += problems(texts, language, os.path.join(folder, f"vantrel_{language}.ts"))
    for name in sorted(os.listdir(folder)):
        match = re.fullmatch(r"vantrel_(.+)\.ts", name)
        if match and match.group(1) not in arguments.languages:
            found.append(f"{match.group(1)}: {name} is not in the build's list of languages "
                         "(translations/CMakeLists.txt)")
    for problem in found:
        print(f"FAIL: {problem}", file=sys.stderr)
    if found:
        return 1
    print(f"{len(texts)} texts, each translated in {', '.join(arguments.languages)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
