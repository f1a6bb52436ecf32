# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
"""The game's window under a real window manager (openbox on Xvfb), read from
outside the way the window manager and a panel read it:

- the frame: the Motif hints offer neither the maximize function nor its
  button, and openbox's allowed actions are move, minimize and close, with no
  resizing and no maximizing;
- the icon: _NET_WM_ICON holds one image at every size of the desktop's icon
  theme, each the desktop icon of that size (tarvoline-pictures --icons),
  pixel for pixel;
- full screen, as the window manager imposes it: the whole board at the
  middle of the screen, exactly as in its window, in a quiet surround of one
  colour; a real drag there still moves a box; back out of full screen the
  window is its fixed size again.

    window_manager_check.py --game <tarvoline> --pictures <tarvoline-pictures>
                            --layout-tool <layout_dump> --assets <assets folder>
                            --shots <folder>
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

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "acceptance"))
from harness import is_box_front  # noqa: E402

SCREEN = (1024, 768)
# The colour around the board when the window is larger than the board.
SURROUND = (0x2E, 0x25, 0x10)

# Motif hints: the functions and decorations words and their bits.
MWM_HINTS_FUNCTIONS, MWM_HINTS_DECORATIONS = 0x1, 0x2
MWM_FUNC = {"resize": 0x2, "move": 0x4, "minimize": 0x8, "maximize": 0x10, "close": 0x20}
MWM_DECOR = {"title": 0x8, "menu": 0x10, "minimize": 0x20, "maximize": 0x40}

# A minimal openbox configuration: its default theme and title bar layout
# (icon, label, iconify, maximize, close), nothing from the user's set-up.
OPENBOX_RC = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><name>Clearlooks</name><titleLayout>NLIMC</titleLayout></theme>
  <desktops><number>1</number></desktops>
</openbox_config>
"""


class Checks:
    def __init__(self):
        self.failures = []

    def expect(self, ok, message):
        print(("ok:   " if ok else "FAIL: ") + message, flush=True)
        if not ok:
            self.failures.append(message)
        return ok


def prop_values(text):
    """The values of one xprop line "NAME(TYPE) = a, b, c"."""
    if "=" not in text:
        return []
    return [v.strip() for v in text.split("=", 1)[1].split(",") if v.strip()]


def wait_for(predicate, timeout=10.0):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.1)


def check_frame(session, checks, when):
    motif = [int(v, 16) for v in prop_values(session.xprop("-id", session.window,
                                                           "_MOTIF_WM_HINTS"))]
    if checks.expect(len(motif) >= 3, "%s: the window has Motif hints %s" % (when, motif)):
        flags, functions, decorations = motif[:3]
        checks.expect(flags & MWM_HINTS_FUNCTIONS and flags & MWM_HINTS_DECORATIONS,
                      "%s: the Motif hints state functions and decorations (flags %#x)"
                      % (when, flags))
        checks.expect(not functions & MWM_FUNC["maximize"],
                      "%s: no maximize function offered (functions %#x)" % (when, functions))
        checks.expect(not decorations & MWM_DECOR["maximize"],
                      "%s: no maximize button asked for (decorations %#x)"
                      % (when, decorations))
        for name in ("move", "minimize", "close"):
            checks.expect(functions & MWM_FUNC[name],
                          "%s: the %s function offered" % (when, name))
        for name in ("title", "minimize"):
            checks.expect(decorations & MWM_DECOR[name],
                          "%s: the %s decoration asked for" % (when, name))

    actions = set(prop_values(session.xprop("-id", session.window, "_NET_WM_ALLOWED_ACTIONS")))
    print("      allowed actions:", " ".join(sorted(actions)))
    for name in ("MOVE", "MINIMIZE", "CLOSE"):
        checks.expect("_NET_WM_ACTION_" + name in actions,
                      "%s: openbox allows %s" % (when, name.lower()))
    for name in ("RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"):
        checks.expect("_NET_WM_ACTION_" + name not in actions,
                      "%s: openbox does not allow %s" % (when, name.lower()))


def window_icons(session):
    """The images of _NET_WM_ICON: {size: [ARGB values]}."""
    text = session.xprop("-id", session.window, "-len", "16000000", "-notype", "32c",
                         "_NET_WM_ICON")
    values = [int(v) for v in prop_values(text)]
    icons = {}
    i = 0
    while i + 2 <= len(values):
        width, height = values[i], values[i + 1]
        data = values[i + 2:i + 2 + width * height]
        if width <= 0 or height <= 0 or len(data) != width * height:
            raise AssertionError("_NET_WM_ICON is cut short at its %dx%d image"
                                 % (width, height))
        icons[(width, height)] = data
        i += 2 + width * height
    return icons


def check_icon(session, checks, pictures_tool, shots):
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([pictures_tool, "--icons", folder], check=True, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, QT_QPA_PLATFORM="offscreen",
                                XDG_RUNTIME_DIR=session.runtime_dir))
        desktop = {}
        for name in os.listdir(folder):
            image = Image.open(os.path.join(folder, name)).convert("RGBA")
            desktop[image.size] = image
    # The large sizes are handed over right after the window's first frame.
    def every_size():
        icons = window_icons(session)
        return icons if sorted(icons) == sorted(desktop) else None

    icons = wait_for(every_size) or window_icons(session)
    checks.expect(sorted(icons) == sorted(desktop),
                  "_NET_WM_ICON holds the sizes %s, the desktop icons %s"
                  % ([w for w, _ in sorted(icons)], [w for w, _ in sorted(desktop)]))
    for size in sorted(set(icons) & set(desktop)):
        expected = list(desktop[size].getdata())
        worst = 0
        for argb, (r, g, b, a) in zip(icons[size], expected):
            got = ((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, (argb >> 24) & 0xFF)
            # The colour of a fully transparent pixel is no part of the picture.
            pairs = zip(got, (r, g, b, a)) if a else [(got[3], a)]
            worst = max([worst] + [abs(x - y) for x, y in pairs])
        checks.expect(worst == 0, "the %dx%d window icon is the desktop icon's drawing "
                      "(largest difference %d)" % (size[0], size[1], worst))
        if size == (256, 256):
            image = Image.new("RGBA", size)
            image.putdata([((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, (v >> 24) & 0xFF)
                           for v in icons[size]])
            image.save(os.path.join(shots, "window-icon-256.png"))


def box_point(layout, slot, origin):
    """A point on the front face of the box in a slot, on the screen."""
    tpp = layout["twipsPerPixel"]
    left, top, _, _ = (v // tpp for v in layout["slots"][slot])
    return (origin[0] + left + 20, origin[1] + top + 21)


def shows_box(image, point):
    return is_box_front(image.getpixel(point))


def drag(session, start, end):
    session.xdotool("mousemove", "--sync", str(start[0]), str(start[1]))
    session.xdotool("mousedown", "1")
    for step in range(1, 6):
        x = start[0] + (end[0] - start[0]) * step // 5
        y = start[1] + (end[1] - start[1]) * step // 5
        session.xdotool("mousemove", "--sync", str(x), str(y))
    session.xdotool("mouseup", "1")


def check_full_screen(session, checks, layout, board, shots):
    tpp = layout["twipsPerPixel"]
    width, height = (v // tpp for v in layout["client"])
    subprocess.run(["wmctrl", "-i", "-r", session.window, "-b", "add,fullscreen"],
                   env=session.env, check=True)

    def filled():
        session.update_geometry()
        return session.size == SCREEN

    checks.expect(wait_for(filled), "full screen: the window fills the %dx%d screen (it is %dx%d)"
                  % (SCREEN + session.size))
    origin = ((SCREEN[0] - width) // 2, (SCREEN[1] - height) // 2)
    crop = (origin[0], origin[1], origin[0] + width, origin[1] + height)

    def settled():
        image = session.grab_screen()
        return image if image.crop(crop).tobytes() == board.tobytes() else None

    screen = wait_for(settled) or session.grab_screen()
    screen.save(os.path.join(shots, "openbox-full-screen.png"))
    checks.expect(screen.crop(crop).tobytes() == board.tobytes(),
                  "full screen: the whole board at the middle (%d, %d), as in its window"
                  % origin)
    surround = [p for y in range(SCREEN[1]) for x in range(SCREEN[0])
                if not (crop[0] <= x < crop[2] and crop[1] <= y < crop[3])
                for p in [screen.getpixel((x, y))]]
    odd = sum(1 for p in surround if p != SURROUND)
    checks.expect(odd == 0, "full screen: all %d pixels around the board are the surround "
                  "colour #%02X%02X%02X (%d are not)" % ((len(surround),) + SURROUND + (odd,)))

    # A real click on the top box of the tray, then a real drag of it to the
    # trash: the presses land on the board, where the board now shows.
    tray_top = layout["zones"]["tray"][1]
    trash_first = layout["zones"]["trash"][0]
    start = box_point(layout, tray_top, origin)
    checks.expect(shows_box(screen, start), "full screen: the tray's top box shows at %s"
                  % (start,))
    session.xdotool("mousemove", "--sync", str(start[0]), str(start[1]))
    session.xdotool("click", "1")
    x, y, w, h = (v // tpp for v in layout["images"]["Image8"])
    drag(session, start, (origin[0] + x + w // 2, origin[1] + y + h // 2))
    trash = box_point(layout, trash_first, origin)
    moved = wait_for(lambda: (lambda im: im if shows_box(im, trash) and not
                              shows_box(im, start) else None)(session.grab_screen()))
    after = moved or session.grab_screen()
    after.save(os.path.join(shots, "openbox-full-screen-after-drag.png"))
    checks.expect(moved is not None,
                  "full screen: a real drag moves the tray's top box into the trash")

    subprocess.run(["wmctrl", "-i", "-r", session.window, "-b", "remove,fullscreen"],
                   env=session.env, check=True)

    def fixed_again():
        session.update_geometry()
        return session.size == (width, height)

    checks.expect(wait_for(fixed_again), "out of full screen: the window is %dx%d again (%dx%d)"
                  % ((width, height) + session.size))
    shot = session.grab_when(lambda im: shows_box(im, box_point(layout, trash_first, (0, 0))))
    shot.save(os.path.join(shots, "openbox-after-full-screen.png"))
    checks.expect(shows_box(shot, box_point(layout, trash_first, (0, 0))),
                  "out of full screen: the board is back at the window's corner")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--pictures", required=True)
    parser.add_argument("--layout-tool", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--shots", required=True)
    args = parser.parse_args()
    missing = [tool for tool in ("openbox", "wmctrl", "xprop", "xwininfo")
               if shutil.which(tool) is None]
    if missing:
        print("skipped: not installed:", " ".join(missing))
        return 77
    os.makedirs(args.shots, exist_ok=True)
    layout = json.loads(subprocess.run([args.layout_tool], check=True, capture_output=True,
                                       text=True).stdout)
    tpp = layout["twipsPerPixel"]
    width, height = (v // tpp for v in layout["client"])
    background = Image.open(os.path.join(args.assets, "background.png")).convert("RGB")

    checks = Checks()
    with tempfile.TemporaryDirectory() as folder:
        rc = os.path.join(folder, "rc.xml")
        with open(rc, "w", encoding="utf-8") as out:
            out.write(OPENBOX_RC)
        wm = ["openbox", "--sm-disable", "--config-file", rc]
        with XSession(args.game, screen=SCREEN, window_manager=wm) as session:
            checks.expect(session.size == (width, height), "the client area is %dx%d (%dx%d)"
                          % ((width, height) + session.size))
            corner = (0, 0, 40, 32)

            def painted(image):
                return image.crop(corner).tobytes() == background.crop(corner).tobytes()

            board = session.grab_when(painted)
            checks.expect(painted(board), "the window shows its background")
            session.grab_screen().save(os.path.join(args.shots, "openbox-frame.png"))
            check_frame(session, checks, "framed")
            check_icon(session, checks, args.pictures, args.shots)
            check_full_screen(session, checks, layout, board, args.shots)
            check_frame(session, checks, "after full screen")

    print("screenshots in", args.shots)
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
