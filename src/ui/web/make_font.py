#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
"""Writes a TrueType face as WOFF2 for the web page, keeping only the letters
the page can show.

    make_font.py INPUT.ttf OUTPUT.woff2 TEXT_FILE...

Every character of the text files (the captions, the names, the page, its style and
script), and printable ASCII, is kept, with the glyphs the face's shaping
rules need to join them (initial, medial and final forms, ligatures, marks):
the rules a browser applies by itself, not the alternates and swashes a page
would have to ask for (the page asks for none).
Needs fontTools with Brotli (Debian: python3-fonttools, python3-brotli).
"""

import os
import sys


def page_characters(paths):
    text = set(chr(c) for c in range(0x20, 0x7F))
    for path in paths:
        with open(path, encoding="utf-8") as f:
            text.update(c for c in f.read() if ord(c) >= 0x80)
    return text


def main(argv):
    if len(argv) < 4:
        print("usage: make_font.py INPUT.ttf OUTPUT.woff2 TEXT_FILE...", file=sys.stderr)
        return 2
    source, target, texts = argv[1], argv[2], argv[3:]
    try:
        from fontTools import subset
        from fontTools.ttLib import TTFont
        import brotli  # noqa: F401  (fontTools needs it for WOFF2)
    except ImportError as missing:
        print("make_font.py: %s; install python3-fonttools and python3-brotli" % missing,
              file=sys.stderr)
        return 1
    if not os.path.isfile(source):
        print("make_font.py: %s is missing; install fonts-noto-core" % source, file=sys.stderr)
        return 1
    for path in texts:
        if not os.path.isfile(path):
            print("make_font.py: no text file %s" % path, file=sys.stderr)
            return 1
    options = subset.Options()
    # fontTools' own list of features is every one a browser applies
    # unasked (Arabic joining and marks, ligatures, kerning, contextual
    # forms): the only ones the page's texts are drawn with.
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.flavor = "woff2"
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in page_characters(texts)])
    subsetter.subset(font)
    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    subset.save_font(font, target, options)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
