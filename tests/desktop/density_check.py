# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
"""The game on a screen of twice the density (QT_SCALE_FACTOR=2 on Xvfb),
against the same game at 1:1, judged from screenshots only:

- the window is twice as large in device pixels, and the Exit button still
  sits where the design puts it, in the window's own units;
- the background is the picture drawn for that density, pixel for pixel,
  not the 1:1 picture blown up;
- the edges of a box and of a button's text are as sharp at 2:1 as at 1:1;
  a 1:1 screenshot blown up to 2:1 is not, which shows the measure tells.

    density_check.py --game <tarvoline> --layout-tool <layout_dump>
                     --assets <src/ui/pictures/assets> --shots <folder>
"""

import argparse
import json
import os
import subprocess
import sys

from PIL import Image

from xsession import XSession

# The top-left corner of the window that no control ever covers (the trash
# frame starts at 40, 32): only the background shows there.
FREE_CORNER = (0, 0, 40, 32)


def scaled(rect, ratio):
    return tuple(v * ratio for v in rect)


def edge_contrast(image, rect):
    """How steep the steepest edges of a region are: the mean of the largest
    2% of the luminance steps between neighbouring pixels, across and down."""
    region = image.crop((rect[0], rect[1], rect[0] + rect[2], rect[1] + rect[3])).convert("L")
    w, h = region.size
    px = region.load()
    steps = []
    for y in range(h - 1):
        for x in range(w - 1):
            steps.append(abs(px[x + 1, y] - px[x, y]))
            steps.append(abs(px[x, y + 1] - px[x, y]))
    steps.sort(reverse=True)
    top = steps[:max(1, len(steps) // 50)]
    return sum(top) / len(top)


def corner_matches(image, picture, ratio):
    box = scaled(FREE_CORNER, ratio)
    return list(image.crop(box).getdata()) == list(picture.crop(box).getdata())


def run(ratio, args, layout, background):
    tpp = layout["twipsPerPixel"]
    width, height = (v // tpp for v in layout["client"])
    env = {"QT_SCALE_FACTOR": str(ratio)}
    with XSession(args.game, screen=(2048, 1536), env=env) as session:
        failures = []
        if session.size != (width * ratio, height * ratio):
            failures.append("ratio %d: the client area is %dx%d, not %dx%d"
                            % ((ratio,) + session.size + (width * ratio, height * ratio)))
        image = session.grab_when(lambda im: corner_matches(im, background, ratio))
        image.save(os.path.join(args.shots, "density-ratio%d.png" % ratio))
        if not corner_matches(image, background, ratio):
            failures.append("ratio %d: the background is not the picture drawn for it" % ratio)

        # Leave by the Exit button, found where the design puts it.
        x, y, w, h = (v // tpp for v in layout["buttons"]["Command5"])
        session.click((x + w // 2) * ratio, (y + h // 2) * ratio)
        status = session.wait_exit()
        if status != 0:
            failures.append("ratio %d: the game ended with status %d" % (ratio, status))
        return image, failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--layout-tool", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--shots", required=True)
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    layout = json.loads(subprocess.run([args.layout_tool], check=True, capture_output=True,
                                       text=True).stdout)
    tpp = layout["twipsPerPixel"]

    failures = []
    shots = {}
    for ratio, name in ((1, "background.png"), (2, "background@2x.png")):
        picture = Image.open(os.path.join(args.assets, name)).convert("RGB")
        shots[ratio], problems = run(ratio, args, layout, picture)
        failures += problems

    # The top box of the tray and the first weighing button's caption.
    regions = {
        "box": tuple(v // tpp for v in layout["slots"][layout["zones"]["tray"][1]]),
        "button text": tuple(v // tpp for v in layout["buttons"]["Command1"]),
    }
    blown_up = shots[1].resize(shots[2].size, Image.BILINEAR)
    for what, rect in regions.items():
        sharp1 = edge_contrast(shots[1], rect)
        sharp2 = edge_contrast(shots[2], scaled(rect, 2))
        blurred = edge_contrast(blown_up, scaled(rect, 2))
        print("%s: edge contrast %.1f at 1:1, %.1f at 2:1, %.1f blown up from 1:1"
              % (what, sharp1, sharp2, blurred))
        if sharp2 < 0.8 * sharp1:
            failures.append("%s: blurred at 2:1 (%.1f against %.1f at 1:1)"
                            % (what, sharp2, sharp1))
        if blurred >= 0.8 * sharp1:
            failures.append("%s: the measure does not tell a blown-up picture (%.1f)"
                            % (what, blurred))

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
