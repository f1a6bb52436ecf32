# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
"""Every text of the window whole and in its place, whatever faces the
machine has, judged from screenshots of the real game on Xvfb.

The game runs under three font set-ups, each a fontconfig configuration the
test writes itself (FONTCONFIG_FILE, with a cache folder of its own):

- default: the machine's own configuration;
- dejavu: only the DejaVu faces, with the system's rules (conf.d);
- dejavu-bare: only the DejaVu faces and no rules at all, so that a name
  the machine lacks (Arial) matches whatever face fontconfig lists first.

For each shown label, from its place in the design (layout_dump):
- its text shows: there is ink inside the label, and the ink is not a sliver
  (at least half the label's nominal text size tall);
- nothing is cut: no ink touches the label's edges, where the label would
  clip a text that runs past it;
- it keeps the design's lines: the instructions three at most, every other
  caption one;
- nothing spills: in strips beside and below the label, away from every
  other control, the window shows the bare background picture (a label with
  a box of its own: the box's colour up to its edge).
For each shown button: its caption stays off the button's bevel.

    label_fit_check.py --game <tarvoline> --layout-tool <layout_dump>
                       --assets <src/ui/pictures/assets> --shots <folder>
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image

from xsession import XSession

DEJAVU = "/usr/share/fonts/truetype/dejavu"
SYSTEM_RULES = "/etc/fonts/conf.d"

# Ink: a pixel this far (largest channel difference) from what lies behind.
INK = 48
# The background picture, where nothing is drawn over it.
SAME = 8
# A solid pixel of a stroke: this share of the way from what lies behind to
# the text's colour.
SOLID = 0.6
# The width of the strips checked around each label.
STRIP = 6
# The instructions take three lines in the design; each other caption one.
DESIGN_LINES = {"Label5(0)": 3}
BUTTON_FACE = (0xC0, 0xC0, 0x00)


def config(folder, name, rules):
    """Writes a fontconfig configuration that knows only the DejaVu faces,
    with or without the system's rules, caching in a folder of its own."""
    path = os.path.join(folder, name + ".conf")
    cache = os.path.join(folder, name + "-cache")
    include = '  <include ignore_missing="yes">%s</include>\n' % SYSTEM_RULES if rules else ""
    with open(path, "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>\n'
                "  <dir>%s</dir>\n  <cachedir>%s</cachedir>\n%s</fontconfig>\n"
                % (DEJAVU, cache, include))
    return path


def diff(a, b):
    return max(abs(a[0] - b[0]), abs(a[1] - b[1]), abs(a[2] - b[2]))


class Window:
    """The window's design in pixels, read from layout_dump."""

    def __init__(self, layout):
        tpp = layout["twipsPerPixel"]
        self.size = tuple(v // tpp for v in layout["client"])

        def px(r):
            return tuple(v // tpp for v in r)
        self.labels = {name: dict(l, rect=px(l["rect"])) for name, l in layout["labels"].items()
                       if l["visible"]}
        self.buttons = {name: px(r) for name, r in layout["buttons"].items()}
        # Everything drawn over the background: the pictures, the box slots
        # and the buttons (the shown labels are handled one by one).
        self.others = ([px(r) for r in layout["images"].values()]
                       + [px(r) for r in layout["slots"]] + list(self.buttons.values()))

    def covered(self, x, y, but=None):
        """Whether a pixel lies under some control other than label `but`."""
        for r in self.others + [l["rect"] for n, l in self.labels.items() if n != but]:
            if r[0] <= x < r[0] + r[2] and r[1] <= y < r[1] + r[3]:
                return True
        return False


def behind(label, background):
    """What shows where a label draws no text: its box's colour, or the
    background picture for a transparent label."""
    if label["background"] is not None:
        colour = tuple(label["background"])
        return lambda x, y: colour
    pix = background.load()
    return lambda x, y: pix[x, y][:3]


def check_label(name, label, shot, background, window):
    faults = []
    pix = shot.load()
    x0, y0, w, h = label["rect"]
    under = behind(label, background)
    ink = [(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)
           if not window.covered(x, y, but=name) and diff(pix[x, y], under(x, y)) > INK]
    if not ink:
        return ["%s: no text to be seen" % name]
    rows = sorted({y for _, y in ink})
    cols = sorted({x for x, _ in ink})
    nominal = label["fontPoints"] * 96 / 72
    height = rows[-1] - rows[0] + 1
    if height < nominal / 2:
        faults.append("%s: the text is a sliver, %d px tall for a %.0f px size"
                      % (name, height, nominal))
    # Cut: solid ink on the label's outermost rows or columns, where a
    # stroke that ran on past the label was clipped. (A glyph that merely
    # ends there greys its last pixel only in part.)
    colour = tuple(label["text"]) if label["text"] is not None else (0, 0, 0)

    def solid(x, y):
        return diff(pix[x, y], under(x, y)) >= SOLID * max(diff(colour, under(x, y)), 1)
    edges = {"top": [(x, y0) for x in cols], "bottom": [(x, y0 + h - 1) for x in cols],
             "left": [(x0, y) for y in rows], "right": [(x0 + w - 1, y) for y in rows]}
    for side, pixels in edges.items():
        cut = [p for p in pixels if not window.covered(*p, but=name) and solid(*p)]
        if cut:
            faults.append("%s: the text is cut at the %s edge (%d solid pixels there)"
                          % (name, side, len(cut)))
    # Lines: runs of inked rows split by at least two empty ones, each at
    # least a third of the text's height (a line's dots do not count).
    bands, start, last = [], rows[0], rows[0]
    for y in rows[1:]:
        if y - last > 2:
            bands.append((start, last))
            start = y
        last = y
    bands.append((start, last))
    lines = [b for b in bands if b[1] - b[0] + 1 >= height / (3 * DESIGN_LINES.get(name, 1))]
    if len(lines) > DESIGN_LINES.get(name, 1):
        faults.append("%s: the text takes %d lines (rows %s), the design %d"
                      % (name, len(lines), lines, DESIGN_LINES.get(name, 1)))
    # Spills: strips beside and below the label show what lies behind.
    strips = [(x0 - STRIP, y0, STRIP, h + STRIP), (x0 + w, y0, STRIP, h + STRIP),
              (x0, y0 + h, w, STRIP)]
    bg = background.load()
    spilt = 0
    for sx, sy, sw, sh in strips:
        for y in range(max(sy, 0), min(sy + sh, window.size[1])):
            for x in range(max(sx, 0), min(sx + sw, window.size[0])):
                if window.covered(x, y, but=name) or (x0 <= x < x0 + w and y0 <= y < y0 + h):
                    continue
                if diff(pix[x, y], bg[x, y]) > SAME:
                    spilt += 1
    if spilt:
        faults.append("%s: %d pixels beside or below the label differ from the background"
                      % (name, spilt))
    return faults


def check_button(name, rect, shot):
    pix = shot.load()
    x0, y0, w, h = rect
    if diff(pix[x0 + w // 2, y0 + 2], BUTTON_FACE) > SAME:
        return []  # not shown
    # The caption's rectangle lies 3 px inside the bevel; its edge ring
    # shows only the face.
    ring = ([(x, y0 + 3) for x in range(x0 + 3, x0 + w - 3)]
            + [(x, y0 + h - 4) for x in range(x0 + 3, x0 + w - 3)]
            + [(x0 + 3, y) for y in range(y0 + 3, y0 + h - 3)]
            + [(x0 + w - 4, y) for y in range(y0 + 3, y0 + h - 3)])
    touched = sum(1 for p in ring if diff(pix[p], BUTTON_FACE) > INK)
    return ["%s: the caption reaches the bevel (%d pixels)" % (name, touched)] if touched else []


def settled(session):
    """The first screenshot that two grabs a moment apart agree on, once the
    instructions' box shows."""
    deadline = time.monotonic() + 30
    previous = None
    while True:
        image = session.grab()
        if previous is not None and list(image.getdata()) == list(previous.getdata()):
            return image
        if time.monotonic() > deadline:
            return image
        previous = image
        time.sleep(0.4)


def run(setup, env, args, window, background):
    with XSession(args.game, env=env) as session:
        if session.size != window.size:
            return ["%s: the client area is %dx%d" % ((setup,) + session.size)], None
        shot = settled(session)
    path = os.path.join(args.shots, "labels-%s.png" % setup)
    shot.save(path)
    faults = []
    for name, label in sorted(window.labels.items()):
        faults += check_label(name, label, shot, background, window)
    for name, rect in sorted(window.buttons.items()):
        faults += check_button(name, rect, shot)
    return ["%s: %s" % (setup, f) for f in faults], path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--layout-tool", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--shots", required=True)
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    if not os.path.isdir(DEJAVU):
        print("the DejaVu faces are not installed in %s (fonts-dejavu-core)" % DEJAVU)
        return 1
    layout = json.loads(subprocess.run([args.layout_tool], check=True, capture_output=True,
                                       text=True).stdout)
    window = Window(layout)
    background = Image.open(os.path.join(args.assets, "background.png")).convert("RGB")

    folder = tempfile.mkdtemp(prefix="tarvoline-fonts-")
    try:
        # The default set-up is the machine's own, whatever this shell says.
        os.environ.pop("FONTCONFIG_FILE", None)
        setups = [("default", None), ("dejavu", config(folder, "dejavu", True)),
                  ("dejavu-bare", config(folder, "dejavu-bare", False))]
        faults = []
        for setup, conf in setups:
            env = {"FONTCONFIG_FILE": conf} if conf else {}
            found, path = run(setup, env, args, window, background)
            print("%s: %s, %s" % (setup, path, "%d faults" % len(found) if found else "whole"))
            faults += found
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    for f in faults:
        print("FAIL " + f)
    print("%d passed, %d failed" % (len(setups) - len({f.split(":")[0] for f in faults}),
                                    len({f.split(":")[0] for f in faults})))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
