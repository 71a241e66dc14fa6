#!/usr/bin/env python3
"""Fills the texts a catalogue's language already has as their source.

po_fill_source.py LANG NOTE FILE.po: in pl.po every entry without the extracted comment NOTE
(the window's Polish) and in en.po every entry with it (the command line's English) gets its
msgid as its translation, fuzzy mark removed. Polish plurals are left to a translator, since
Polish has three forms where the source gives two. Other languages are left as they are."""

import re
import sys


def entries(lines):
    block = []
    for line in lines:
        if line.strip() == "":
            if block:
                yield block
                block = []
        else:
            block.append(line)
    if block:
        yield block


STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')


def field(block, name):
    """The value of a keyword (msgid, msgid_plural) as one quoted string, or None."""
    parts = None
    for line in block:
        if line.startswith(name + " "):
            parts = STRING.findall(line[len(name) + 1:])
        elif parts is not None and line.startswith('"'):
            parts += STRING.findall(line)
        elif parts is not None:
            break
    return None if parts is None else '"' + "".join(parts) + '"'


def flags(line):
    """A flags line without fuzzy, or None when nothing is left."""
    kept = [flag.strip() for flag in line[2:].split(",") if flag.strip() != "fuzzy"]
    return "#, " + ", ".join(kept) if kept else None


def main():
    lang, note, path = sys.argv[1], sys.argv[2], sys.argv[3]
    with open(path, encoding="utf-8") as f:
        blocks = list(entries(f.read().splitlines()))
    out = []
    for block in blocks:
        msgid = field(block, "msgid")
        plural = field(block, "msgid_plural")
        english = "#. " + note in block
        if msgid not in (None, '""') and (
                (lang == "en" and english) or (lang == "pl" and not english and plural is None)):
            # Everything before the translation, without the fuzzy mark and the previous
            # msgid, then the source as its own translation.
            head = []
            for line in block:
                if line.startswith("msgstr"):
                    break
                if line.startswith("#|"):
                    continue
                if line.startswith("#, "):
                    line = flags(line)
                    if line is None:
                        continue
                head.append(line)
            if plural is None:
                head.append("msgstr " + msgid)
            else:
                head += ["msgstr[0] " + msgid, "msgstr[1] " + plural]
            block = head
        out.append("\n".join(block))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n\n".join(out) + "\n")


if __name__ == "__main__":
    main()
