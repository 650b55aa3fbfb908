"""The catalogue check fails on each kind of gap, naming the text and the
language: run on a scratch copy of the real catalogues, one of them spoiled."""

import os
import re
import shutil
import subprocess
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
LANGUAGES = ["de", "es", "fr", "it", "pl", "pt_BR", "ru", "zh_CN"]
RUN_ROW = "<source>Run row %1</source>"


def run_row_message(text):
    """The whole <message> element of "Run row %1"."""
    return re.search(r"<message>\s*" + re.escape(RUN_ROW) + r".*?</message>\s*", text,
                     re.S).group(0)


def remove_message(text):
    return text.replace(run_row_message(text), "")


def set_translation(replacement):
    def spoil(text):
        message = run_row_message(text)
        return text.replace(message, re.sub(r"<translation>.*?</translation>", replacement,
                                            message))
    return spoil


CASES = [
    ("removed", remove_message, "no entry"),
    ("unfinished", set_translation('<translation type="unfinished">Zeile %1 starten'
                                   '</translation>'), "unfinished"),
    ("empty", set_translation("<translation></translation>"), "empty translation"),
    ("placeholder missing", set_translation("<translation>Zeile starten</translation>"),
     "placeholders differ"),
    ("placeholder extra", set_translation("<translation>Zeile %1 %2 starten</translation>"),
     "placeholders differ"),
    ("vanished", set_translation('<translation type="vanished">Zeile %1 starten'
                                 '</translation>'), "no entry"),
]


def check(catalogues, languages=LANGUAGES):
    lupdate = os.environ.get("LUPDATE", "/usr/lib/qt6/bin/lupdate")
    return subprocess.run([sys.executable, os.path.join(HERE, "check_catalogues.py"),
                           "--lupdate", lupdate, "--sources", ROOT, "--catalogues",
                           str(catalogues), "--languages", *languages],
                          capture_output=True, text=True)


@pytest.fixture
def catalogues(tmp_path):
    copy = tmp_path / "translations"
    shutil.copytree(os.path.join(ROOT, "translations"), copy)
    return copy


def test_real_catalogues_pass(catalogues):
    result = check(catalogues)
    assert result.returncode == 0, result.stderr


@pytest.mark.parametrize("spoil, said", [case[1:] for case in CASES],
                         ids=[case[0] for case in CASES])
def test_gap_is_named(catalogues, spoil, said):
    german = catalogues / "vantrel_de.ts"
    german.write_text(spoil(german.read_text(encoding="utf-8")), encoding="utf-8")
    result = check(catalogues)
    assert result.returncode == 1
    failures = [line for line in result.stderr.splitlines() if line.startswith("FAIL")]
    assert len(failures) == 1, result.stderr
    assert failures[0].startswith(f"FAIL: de: 'Run row %1' (context Row): {said}"), failures


def test_missing_catalogue_is_named(catalogues):
    (catalogues / "vantrel_ru.ts").unlink()
    result = check(catalogues)
    assert result.returncode == 1
    assert "FAIL: ru: no catalogue" in result.stderr


def test_catalogue_outside_the_list_is_named(catalogues):
    result = check(catalogues, [language for language in LANGUAGES if language != "pl"])
    assert result.returncode == 1
    assert "FAIL: pl: vantrel_pl.ts is not in the build's list" in result.stderr
