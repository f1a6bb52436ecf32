# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
"""Plays the real game on an X server of its own, like a person would.

Starts Xvfb, starts the game binary, moves the real mouse through XTEST
(xdotool, from outside the process) and reads the board back from
screenshots only: which slot positions show a box, how far the pan boxes
stand from their rest places, and whether a result bubble shows. The game
has no test hook; everything here is what a player sees and does.

Positions come from the window's design tables (printed by layout_dump) in
twips; the window shows them at 15 twips per pixel.
"""

import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import ImageGrab

ZONE_DROP = {"leftPan": "Image4", "rightPan": "Image5", "trash": "Image8", "answer": "Image9"}
PANS = ("rightPan", "leftPan")


class GameError(AssertionError):
    pass


def log(*args):
    print(*args, flush=True)


def start_xvfb(screen, error=AssertionError):
    """Starts an X server of our own on a free display; returns the process
    and the display name (":N")."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % tuple(screen),
         "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 30
    try:
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or xvfb.poll() is not None:
                raise error("Xvfb did not start")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise error("Xvfb did not tell its display number")
            number += chunk
    except BaseException:
        xvfb.kill()
        xvfb.wait()
        raise
    finally:
        os.close(read_end)
    return xvfb, ":" + number.decode().strip()


# ---- Colours of the pictures, as they show on the screen -----------------------


def is_box_front(p):
    """The red-brown bands of a box's front face (#876D00 down to #801000)."""
    r, g, b = p[:3]
    return 110 <= r <= 150 and b <= 30 and g <= r - 15


def is_box_outline(p):
    """The blue outline under a box's front face."""
    r, g, b = p[:3]
    return b >= 150 and b > r + 80


def is_scale_top(p):
    """The light top faces of the scale's beam (#FFD684)."""
    r, g, b = p[:3]
    return r > 230 and 190 <= g <= 235 and 100 <= b <= 170


def is_dark_text(p):
    """The black caption of an enabled button; a disabled one greys it."""
    return max(p[:3]) < 90


def is_bubble_inside(p):
    """The near-white blue shading inside a result bubble; the gold
    background never comes near it."""
    r, g, b = p[:3]
    return r >= 200 and g >= 200 and b >= 250


# ---- The session ------------------------------------------------------------------


class Board:
    """What the screen shows: the shown slots, the pans' shift in twips (None
    for an empty pan), which way the pictured scale leans, the two bubbles
    and which weighing buttons look enabled."""

    def __init__(self, shown, shifts, scale, failure, success, enabled):
        self.shown = frozenset(shown)
        self.shifts = shifts
        self.scale = scale
        self.failure = failure
        self.success = success
        self.enabled = enabled

    def in_zone(self, layout, zone):
        first, last = layout["zones"][zone]
        return sorted(s for s in self.shown if first <= s <= last)

    def counts(self, layout):
        return {z: len(self.in_zone(layout, z)) for z in layout["zones"]}

    def key(self):
        return (self.shown, tuple(sorted(self.shifts.items())), self.scale, self.failure,
                self.success,
                tuple(sorted(self.enabled.items())))

    def __eq__(self, other):
        return isinstance(other, Board) and self.key() == other.key()

    def __repr__(self):
        return "Board(shown=%s, shifts=%s, scale=%s, failure=%s, success=%s, enabled=%s)" % (
            sorted(self.shown), self.shifts, self.scale, self.failure, self.success,
            self.enabled)


class Session:
    """One run of the game on its own X server. Use as a context manager."""

    def __init__(self, name, game, layout_tool, shots, wrapper=None, startup_timeout=60):
        self.name = name
        self.game = game
        self.shots = shots
        self.wrapper = list(wrapper or [])
        self.startup_timeout = startup_timeout
        self.layout = json.loads(
            subprocess.run([layout_tool], check=True, capture_output=True, text=True).stdout)
        self.tpp = self.layout["twipsPerPixel"]
        self.width = self.layout["client"][0] // self.tpp
        self.height = self.layout["client"][1] // self.tpp
        self.xvfb = None
        self.proc = None
        self.env = None
        self.origin = (0, 0)
        self.edge_offset = None
        self.step = 0
        self.runtime_dir = tempfile.mkdtemp(prefix="tarvoline-acceptance-")
        os.makedirs(shots, exist_ok=True)

    # -- start and stop --

    def __enter__(self):
        try:
            self._start_x()
            self._start_game()
            self._calibrate()
        except BaseException:
            self.__exit__(*sys.exc_info())
            raise
        return self

    def __exit__(self, kind, value, tb):
        if kind is not None and self.proc is not None and self.xvfb is not None:
            try:
                self.save("on-failure")
            except Exception:
                pass
        if self.proc is not None and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if self.xvfb is not None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait()
        shutil.rmtree(self.runtime_dir, ignore_errors=True)
        return False

    def _start_x(self):
        self.xvfb, self.display = start_xvfb((1024, 768), GameError)
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XAUTHORITY")}
        self.env["DISPLAY"] = self.display
        self.env["XDG_RUNTIME_DIR"] = self.runtime_dir
        # No session bus on this X server: keep the toolkit from launching
        # one of its own, which would outlive the test.
        self.env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"

    def _start_game(self):
        self.proc = subprocess.Popen(self.wrapper + [self.game], env=self.env)
        deadline = time.monotonic() + self.startup_timeout
        while True:
            if self.proc.poll() is not None:
                raise GameError("the game ended at start-up with status %d" % self.proc.returncode)
            found = subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", "^Tarvoline$"],
                env=self.env, capture_output=True, text=True)
            ids = found.stdout.split()
            if ids:
                self.window = ids[0]
                break
            if time.monotonic() > deadline:
                raise GameError("no window titled Tarvoline appeared")
            time.sleep(0.2)
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.window],
                                  env=self.env, capture_output=True, text=True, check=True).stdout
        values = dict(line.split("=", 1) for line in geometry.split())
        self.origin = (int(values["X"]), int(values["Y"]))
        size = (int(values["WIDTH"]), int(values["HEIGHT"]))
        if size != (self.width, self.height):
            raise GameError("the window's client area is %dx%d, not %dx%d"
                            % (size + (self.width, self.height)))

    def _calibrate(self):
        """Learns, from the nine boxes of the opening tray, on which pixel row
        below a slot's top the front face of its box meets the outline."""
        first, last = self.layout["zones"]["tray"]
        tops = [self.slot_rect(i)[1] for i in range(first, last + 1)]
        x = self.slot_rect(first)[0] + 20
        deadline = time.monotonic() + self.startup_timeout
        while True:
            image = self.grab()
            edges = self._edges(image, x, min(tops), max(tops) + 40)
            for offset in range(10, 30):
                if sorted(t + offset for t in tops) == edges:
                    self.edge_offset = offset
                    return
            if time.monotonic() > deadline:
                self.save("calibration", image)
                raise GameError("the opening tray does not show nine boxes (edges at %s)" % edges)
            time.sleep(0.2)

    def alive(self):
        return self.proc.poll() is None

    def wait_exit(self, timeout):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise GameError("the game did not end within %d s" % timeout)

    # -- geometry, in window pixels --

    def px(self, twips):
        return int(twips) // self.tpp

    def slot_rect(self, slot, shift_twips=0):
        left, top, width, height = self.layout["slots"][slot]
        # Slot tops may be tilted; the window rounds them to the nearest pixel.
        return (self.px(left), int(round((top + shift_twips) / self.tpp)),
                self.px(width), self.px(height))

    def rect(self, name):
        if name in self.layout["buttons"]:
            r = self.layout["buttons"][name]
        else:
            r = self.layout["images"][name]
        return tuple(self.px(v) for v in r)

    def center(self, name):
        x, y, w, h = self.rect(name)
        return (x + w // 2, y + h // 2)

    def box_point(self, slot, shift_twips=0):
        """A point on the front face of the box in a slot: always the box's
        own, since the boxes stacked above it cover only its top."""
        x, y, _, _ = self.slot_rect(slot, shift_twips)
        return (x + 20, y + 21)

    def all_slot_rects(self):
        tilt = self.layout["tilt"]
        rects = []
        for slot in range(len(self.layout["slots"])):
            shifts = (0, tilt, -tilt) if 10 <= slot <= 19 else (0,)
            rects.extend(self.slot_rect(slot, s) for s in shifts)
        return rects

    def free_point(self, image_name):
        """A point of a drop zone (or frame) that no slot can ever cover,
        nearest the middle of the area."""
        x, y, w, h = self.rect(image_name)
        cx, cy = x + w / 2, y + h / 2
        best = None
        for py in range(y + 4, y + h - 4, 2):
            for px in range(x + 4, x + w - 4, 2):
                if any(rx - 2 <= px < rx + rw + 2 and ry - 2 <= py < ry + rh + 2
                       for rx, ry, rw, rh in self.all_slot_rects()):
                    continue
                d = (px - cx) ** 2 + (py - cy) ** 2
                if best is None or d < best[0]:
                    best = (d, (px, py))
        if best is None:
            raise GameError("no free point in " + image_name)
        return best[1]

    # -- the screen --

    def grab(self):
        image = ImageGrab.grab(xdisplay=self.display).convert("RGB")
        ox, oy = self.origin
        return image.crop((ox, oy, ox + self.width, oy + self.height))

    def save(self, step, image=None):
        image = image or self.grab()
        self.step += 1
        path = os.path.join(self.shots, "%s-%02d-%s.png" % (self.name, self.step, step))
        image.save(path)
        return path

    def _edges(self, image, x, y0, y1):
        """Rows where a box's front face meets its outline below, in one
        pixel column."""
        pix = image.load()
        y1 = min(y1, image.size[1] - 1)
        return [y for y in range(max(y0, 0), y1)
                if is_box_front(pix[x, y]) and is_box_outline(pix[x, y + 1])]

    def read_board(self, image=None):
        image = image or self.grab()
        tilt = self.layout["tilt"]
        shown = set()
        shifts = {}
        for zone, (first, last) in self.layout["zones"].items():
            pan = zone in PANS
            candidates = {}
            for slot in range(first, last + 1):
                for shift in ((0, tilt, -tilt) if pan else (0,)):
                    top = self.slot_rect(slot, shift)[1]
                    candidates[top + self.edge_offset] = (slot, shift)
            x = self.slot_rect(first)[0] + 20
            ys = sorted(candidates)
            zone_shifts = set()
            for edge in self._edges(image, x, ys[0] - 3, ys[-1] + 3):
                if edge not in candidates:
                    raise GameError("a box stands out of place in the %s at row %d" % (zone, edge))
                slot, shift = candidates[edge]
                shown.add(slot)
                zone_shifts.add(shift)
            if len(zone_shifts) > 1:
                raise GameError("the %s's boxes are not shifted alike: %s" % (zone, zone_shifts))
            if pan:
                shifts[zone] = zone_shifts.pop() if zone_shifts else None
        scale = self._scale(image)
        # The boxes must rest on the pictured pans: the lower pan's boxes
        # shifted down, the other's up.
        expected = {"level": (0, 0), "left-down": (-tilt, tilt), "right-down": (tilt, -tilt)}
        for zone, shift in zip(PANS, expected[scale]):
            if shifts[zone] is not None and shifts[zone] != shift:
                raise GameError("the scale shows %s but the %s's boxes stand %+d twips from rest"
                                % (scale, zone, shifts[zone]))
        enabled = {name: self._button_enabled(image, name) for name in ("Command1", "Command2")}
        return Board(shown, shifts, scale, self._bubble(image, "Image7(0)"),
                     self._bubble(image, "Image7(1)"), enabled)

    def _scale(self, image):
        """Which way the beam leans: the height of its top face left and right
        of the pivot, between the pans, where no box can stand."""
        x, y, w, h = self.rect("Image1")
        pix = image.load()
        tops = []
        for column in (x + w * 31 // 100, x + w * 69 // 100):
            rows = [row for row in range(y, y + h) if is_scale_top(pix[column, row])]
            if not rows:
                raise GameError("no beam to be seen in column %d" % column)
            tops.append(rows[0])
        lean = tops[1] - tops[0]
        if lean > 4:
            return "right-down"
        if lean < -4:
            return "left-down"
        if abs(lean) <= 2:
            return "level"
        raise GameError("the beam leans by %d pixels, neither level nor tilted" % lean)

    def _button_enabled(self, image, name):
        x, y, w, h = self.rect(name)
        pix = image.load()
        dark = sum(1 for py in range(y + 3, y + h - 3) for px in range(x + 3, x + w - 3)
                   if is_dark_text(pix[px, py]))
        return dark >= 70

    def _bubble(self, image, name):
        # The middle of the bubble's rectangle, away from the other bubble
        # where the two rectangles overlap.
        x, y, w, h = self.rect(name)
        if name == "Image7(0)":
            box = (x + w // 5, y + h // 10, x + w * 9 // 10, y + h * 6 // 10)
        else:
            box = (x + w * 35 // 100, y + h // 10, x + w * 95 // 100, y + h * 7 // 10)
        pix = image.load()
        inside = sum(1 for py in range(box[1], box[3], 2) for px in range(box[0], box[2], 2)
                     if is_bubble_inside(pix[px, py]))
        return inside >= 100

    def wait_for(self, what, predicate, timeout=5.0):
        """Polls the screen until the board satisfies predicate."""
        deadline = time.monotonic() + timeout
        while True:
            image = self.grab()
            try:
                board = self.read_board(image)
            except GameError as fault:
                # The window may have been caught halfway through drawing;
                # a fault that stays is reported at the deadline.
                board = fault
            else:
                if predicate(board):
                    return board
            if not self.alive():
                raise GameError("the game ended while waiting for " + what)
            if time.monotonic() > deadline:
                self.save("timeout", image)
                if isinstance(board, GameError):
                    raise board
                raise GameError("timed out waiting for %s; the screen shows %r" % (what, board))
            time.sleep(0.05)

    def settle(self):
        """Lets the window draw whatever an action changed."""
        time.sleep(0.3)

    # -- the mouse --

    def xdo(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, check=True)

    def screen(self, point):
        return (self.origin[0] + point[0], self.origin[1] + point[1])

    def drag(self, start, end, button=1, steps=6, pause=0.03):
        """Presses at start, moves the hand over in a few steps and lets go
        at end."""
        sx, sy = self.screen(start)
        ex, ey = self.screen(end)
        args = ["mousemove", sx, sy, "sleep", pause, "mousedown", button, "sleep", pause]
        for i in range(1, steps + 1):
            args += ["mousemove", sx + (ex - sx) * i // steps, sy + (ey - sy) * i // steps,
                     "sleep", pause / 2]
        args += ["sleep", pause, "mouseup", button]
        self.xdo(*args)

    def click(self, point, button=1):
        x, y = self.screen(point)
        self.xdo("mousemove", x, y, "sleep", 0.03, "click", button)

    def click_button(self, name):
        self.click(self.center(name))

    # -- moves a player makes --

    def top_box(self, board, zone):
        boxes = board.in_zone(self.layout, zone)
        return boxes[-1] if boxes else None

    def shift_of(self, board, slot):
        for zone in PANS:
            first, last = self.layout["zones"][zone]
            if first <= slot <= last:
                return board.shifts[zone] or 0
        return 0

    def tap(self, start, end):
        """A click on start, then one on end: no button held while moving."""
        sx, sy = self.screen(start)
        ex, ey = self.screen(end)
        self.xdo("mousemove", sx, sy, "sleep", 0.03, "click", 1, "sleep", 0.05,
                 "mousemove", ex, ey, "sleep", 0.03, "click", 1)

    def click_box(self, board, slot, zone):
        """Moves the box of a slot onto a drop zone by clicks alone: one on
        the box lifts it, one on the zone puts it there."""
        return self.move_box(board, slot, zone, by=self.tap)

    def move_box(self, board, slot, zone, by=None):
        """Drags the box of a slot onto a drop zone's free area and waits
        until the screen shows it arrived."""
        before = board.counts(self.layout)
        start = self.box_point(slot, self.shift_of(board, slot))
        (by or self.drag)(start, self.free_point(ZONE_DROP[zone]))

        def arrived(b):
            c = b.counts(self.layout)
            return c[zone] == before[zone] + 1 and slot not in b.shown
        return self.wait_for("the box of slot %d to reach the %s" % (slot, zone), arrived)


def seeded_rng(label):
    seed = int(time.time() * 1000) ^ (os.getpid() << 16)
    log("%s: seed %d" % (label, seed))
    return random.Random(seed)
