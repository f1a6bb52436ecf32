#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
"""Writes a TrueType face as WOFF2 for the web page.

    make_font.py INPUT.ttf OUTPUT.woff2

Needs fontTools with Brotli (Debian: python3-fonttools, python3-brotli).
"""

import os
import sys


def main(argv):
    if len(argv) != 3:
        print("usage: make_font.py INPUT.ttf OUTPUT.woff2", file=sys.stderr)
        return 2
    source, target = argv[1], argv[2]
    try:
        from fontTools.ttLib import TTFont
        import brotli  # noqa: F401  (fontTools needs it for WOFF2)
    except ImportError as missing:
        print("make_font.py: %s; install python3-fonttools and python3-brotli" % missing,
              file=sys.stderr)
        return 1
    if not os.path.isfile(source):
        print("make_font.py: %s is missing; install fonts-noto-core" % source, file=sys.stderr)
        return 1
    font = TTFont(source)
    font.flavor = "woff2"
    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    font.save(target, reorderTables=False)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
