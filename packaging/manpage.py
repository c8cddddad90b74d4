#!/usr/bin/env python3
"""Writes the man page from the README's Options table, so the two never disagree:
    manpage.py README.md VERSION OUT.6"""
import re
import sys


def roff(text):
    """Markdown cell text as roff: `code` in bold, escapes for the characters roff reads itself."""
    text = re.sub(r"\s*\((below|see [A-Z]\w*)\)", "", text)  # pointers into the README
    text = text.replace("\\|", "|").replace("\\", "\\e").replace("-", "\\-")
    text = re.sub(r"`([^`]+)`", r"\\fB\1\\fR", text)
    text = text.replace('"', "\\(dq")
    return text


def options(readme):
    lines = readme.splitlines()
    try:
        start = lines.index("## Options")
    except ValueError:
        sys.exit("manpage.py: the README has no '## Options' section")
    rows = []
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        if not line.startswith("|") or set(line) <= set("|- "):
            continue
        cells = [c.strip() for c in re.split(r"(?<!\\)\|", line.strip())[1:-1]]
        if len(cells) != 2 or cells[0] == "option":
            continue
        rows.append(cells)
    if not rows:
        sys.exit("manpage.py: the README's Options table is empty")
    return rows


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    readme, version, out = sys.argv[1:]
    with open(readme, encoding="utf-8") as f:
        rows = options(f.read())
    page = [
        f'.TH LARKMEADOW 6 "" "Larkmeadow {version}" "Games"',
        ".SH NAME",
        "larkmeadow \\- a single\\-player offline 2D farming game",
        ".SH SYNOPSIS",
        ".B larkmeadow",
        "[\\fIOPTION\\fR]...",
        ".SH DESCRIPTION",
        "Plant crops and fruit trees, feed the animals, run factories and fill the delivery orders on your",
        "own farm. Every timer runs on the wall clock: the farm keeps growing while the game is closed.",
        "The game speaks Vietnamese when the system language is Vietnamese and English otherwise.",
        ".SH OPTIONS",
    ]
    for option, effect in rows:
        page += [".TP", roff(option), roff(effect)]
    page += [
        ".SH FILES",
        ".TP",
        "\\fI~/.local/share/Larkmeadow/Larkmeadow/prefs.sqlite\\fR",
        "the farm, unless \\fB\\-\\-data\\-dir\\fR names another folder; daily copies are kept in",
        "\\fIbackups/\\fR beside it.",
        "",
    ]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(page))


main()
