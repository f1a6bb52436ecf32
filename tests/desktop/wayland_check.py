# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
"""The game as a native Wayland client, on a headless Weston of its own,
judged from outside the process:

- Weston's scene graph (its debug protocol, read with weston-debug) lists a
  mapped top-level window titled Tarvoline on the output, and the region the
  window declares opaque (its content, without the frame the toolkit draws
  around it) is the client area;
- in a screenshot taken through Weston's screenshooter, the background
  picture shows at 1:1 over exactly the client area's width and height and
  stops at the frame, and the tray shows the nine boxes of a new game while
  every other zone is empty.

The game runs with no X display in its environment, so it cannot fall back
to X11 through XWayland (Weston runs without it). The headless backend has no
seat and Weston ships no protocol a client could use to move its pointer, so
nothing here clicks; the game is ended with SIGTERM.

Exit status 77 (skipped) when weston is not installed.

    wayland_check.py --game <tarvoline> --layout-tool <layout_dump>
                     --assets <src/ui/pictures/assets> --shots <folder>
"""

import argparse
import glob
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "acceptance"))
from harness import is_box_front, is_box_outline  # noqa: E402

SKIPPED = 77
OUTPUT = (1024, 768)
SOCKET = "tarvoline-0"
TITLE = "Tarvoline"

# A flat background and no panel: nothing of the desktop changes while the
# screenshots are taken.
WESTON_INI = """\
[core]
idle-time=0

[shell]
background-color=0xff1a2b3c
panel-position=none
locking=false
"""

# Variables through which the game could reach an X server or change its
# own scale; the test gives it the Wayland socket alone.
FOREIGN_ENV = ("DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
               "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
               "QT_WAYLAND_DISABLE_WINDOWDECORATION", "QT_WAYLAND_SHELL_INTEGRATION")


class Failure(AssertionError):
    pass


def log(*args):
    print(*args, flush=True)


def tail(path, lines=20):
    try:
        with open(path, errors="replace") as f:
            return "".join(f.readlines()[-lines:])
    except OSError:
        return "(no log)"


# ---- The compositor and the game ---------------------------------------------------


class WestonSession:
    """A headless Weston on a private runtime directory, and the game on it.
    Use as a context manager; both are always stopped on leaving."""

    def __init__(self, weston, game):
        self.weston_bin = weston
        self.game_cmd = [os.path.abspath(game)]
        self.weston = None
        self.game = None
        self.dir = tempfile.mkdtemp(prefix="tarvoline-wayland-")
        os.chmod(self.dir, 0o700)
        self.weston_log = os.path.join(self.dir, "weston.log")
        self.game_log = os.path.join(self.dir, "game.log")
        base = {k: v for k, v in os.environ.items() if k not in FOREIGN_ENV}
        base.update(XDG_RUNTIME_DIR=self.dir, DBUS_SESSION_BUS_ADDRESS="disabled:")
        self.env = dict(base, WAYLAND_DISPLAY=SOCKET)
        self.weston_env = base

    def __enter__(self):
        try:
            self._start_weston()
            self._start_game()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, kind, value, tb):
        if self.game is not None:
            stop(self.game, signal.SIGTERM, 20)
        if self.weston is not None:
            stop(self.weston, signal.SIGTERM, 10)
            # Weston's own helpers (the shell's client, the on-screen
            # keyboard) live in the session it was started in.
            try:
                os.killpg(self.weston.pid, signal.SIGTERM)
            except OSError:
                pass
        if kind is not None:
            log("weston's log ends:\n" + tail(self.weston_log))
            log("the game's output ends:\n" + tail(self.game_log))
        shutil.rmtree(self.dir, ignore_errors=True)
        return False

    def _start_weston(self):
        config = os.path.join(self.dir, "weston.ini")
        with open(config, "w") as f:
            f.write(WESTON_INI)
        cmd = [self.weston_bin, "--backend=headless-backend.so", "--use-pixman",
               "--socket=" + SOCKET, "--width=%d" % OUTPUT[0], "--height=%d" % OUTPUT[1],
               "--idle-time=0", "--config=" + config, "--log=" + self.weston_log,
               # The debug protocol is what lets a client read the scene
               # graph and take screenshots.
               "--debug"]
        self.weston = subprocess.Popen(cmd, env=self.weston_env, start_new_session=True,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        socket = os.path.join(self.dir, SOCKET)
        deadline = time.monotonic() + 30
        while not os.path.exists(socket):
            if self.weston.poll() is not None:
                raise Failure("weston ended at start-up with status %d" % self.weston.returncode)
            if time.monotonic() > deadline:
                raise Failure("weston did not open its socket")
            time.sleep(0.1)

    def _start_game(self):
        with open(self.game_log, "w") as out:
            self.game = subprocess.Popen(self.game_cmd, env=self.env, cwd=self.dir, stdout=out,
                                         stderr=subprocess.STDOUT)

    def check_alive(self, what):
        for name, proc in (("the game", self.game), ("weston", self.weston)):
            if proc.poll() is not None:
                raise Failure("%s ended with status %d while waiting for %s"
                              % (name, proc.returncode, what))

    def client(self, *cmd, cwd=None):
        result = subprocess.run(list(cmd), env=self.env, cwd=cwd or self.dir,
                                capture_output=True, text=True, timeout=30)
        if result.returncode != 0:
            raise Failure("%s failed (%d): %s" % (cmd[0], result.returncode,
                                                   result.stderr.strip()))
        return result.stdout

    def scene_graph(self):
        return self.client("weston-debug", "scene-graph")

    def screenshot(self):
        """The whole output, as Weston's renderer composed it."""
        folder = tempfile.mkdtemp(dir=self.dir)
        try:
            self.client("weston-screenshooter", cwd=folder)
            files = glob.glob(os.path.join(folder, "wayland-screenshot-*.png"))
            if len(files) != 1:
                raise Failure("weston-screenshooter wrote %d files" % len(files))
            with Image.open(files[0]) as shot:
                return shot.convert("RGB")
        finally:
            shutil.rmtree(folder, ignore_errors=True)


def stop(proc, sig, wait):
    if proc.poll() is None:
        proc.send_signal(sig)
        try:
            proc.wait(timeout=wait)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


# ---- What Weston knows about the window -----------------------------------------------

RECT = r"\((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)"


def find_view(graph, title):
    """The scene graph's entry for the top-level window with this title:
    position and opaque region as (x0, y0, x1, y1) in output pixels, and the
    outputs it shows on. None while there is no such window."""
    blocks = re.split(r"\n\s*View \d+ ", graph)
    for block in blocks:
        head = block.split("\n", 1)[0]
        if "role xdg_toplevel" not in head or "top-level window '%s'" % title not in head:
            continue
        view = {"head": head.strip()}
        position = re.search(r"position: " + RECT, block)
        opaque = re.search(r"\[opaque: " + RECT + r"\]", block)
        outputs = re.search(r"outputs: (.*)", block)
        view["position"] = tuple(map(int, position.groups())) if position else None
        if opaque:
            view["opaque"] = tuple(map(int, opaque.groups()))
        elif "[fully opaque]" in block:
            view["opaque"] = view["position"]
        else:
            view["opaque"] = None
        view["outputs"] = outputs.group(1).strip() if outputs else ""
        return view
    return None


def wait_for_window(session, timeout=60):
    deadline = time.monotonic() + timeout
    while True:
        session.check_alive("the window")
        view = find_view(session.scene_graph(), TITLE)
        if view and view["position"] and "headless" in view["outputs"]:
            return view
        if time.monotonic() > deadline:
            raise Failure("no window titled %s was mapped on the output" % TITLE)
        time.sleep(0.2)


# ---- What the screenshot shows --------------------------------------------------------


class Layout:
    def __init__(self, data):
        self.data = data
        self.tpp = data["twipsPerPixel"]
        self.client = tuple(v // self.tpp for v in data["client"])
        rects = list(data["images"].values()) + list(data["buttons"].values()) + data["slots"]
        # Bands along the top and the left edge that no control reaches:
        # only the background ever shows there.
        self.top_band = min(r[1] for r in rects) // self.tpp
        self.left_band = min(r[0] for r in rects) // self.tpp

    def slot(self, i):
        left, top, width, height = self.data["slots"][i]
        return tuple(v // self.tpp for v in (left, top, width, height))


def find_client(shot, picture, layout):
    """Where the window's client area starts on the output: the one place
    where the background's top-left corner shows at 1:1."""
    w, h = layout.left_band, layout.top_band
    corner = list(picture.crop((0, 0, w, h)).getdata())
    first_row = picture.crop((0, 0, w, 1)).tobytes()
    data = shot.tobytes()
    width = shot.size[0]
    found = []
    at = data.find(first_row)
    while at != -1:
        if at % 3 == 0:
            x, y = (at // 3) % width, (at // 3) // width
            if x + w <= width and list(shot.crop((x, y, x + w, y + h)).getdata()) == corner:
                found.append((x, y))
        at = data.find(first_row, at + 1)
    return found


def picture_extent(shot, picture, origin, layout):
    """How far from the origin the background picture shows unchanged: along
    the top band (the width) and the left band (the height)."""
    ox, oy = origin
    sp, pp = shot.load(), picture.load()

    def column_matches(x):
        return (ox + x < shot.size[0]
                and all(sp[ox + x, oy + y] == pp[x, y] for y in range(layout.top_band)))

    def row_matches(y):
        return (oy + y < shot.size[1]
                and all(sp[ox + x, oy + y] == pp[x, y] for x in range(layout.left_band)))

    width = next((x for x in range(picture.size[0]) if not column_matches(x)), picture.size[0])
    height = next((y for y in range(picture.size[1]) if not row_matches(y)), picture.size[1])
    return width, height


def box_edges(client, layout, zone):
    """Rows, in one pixel column of a zone, where a box's front face meets its
    outline below; the search spans every place a box of that zone can take,
    the pans' tilted places included."""
    first, last = layout.data["zones"][zone]
    tilt = layout.data["tilt"] // layout.tpp + 1
    tops = [layout.slot(i)[1] for i in range(first, last + 1)]
    x = layout.slot(first)[0] + 20
    pix = client.load()
    y0, y1 = max(min(tops) - tilt - 3, 0), min(max(tops) + 40 + tilt, client.size[1] - 1)
    return tops, [y for y in range(y0, y1)
                  if is_box_front(pix[x, y]) and is_box_outline(pix[x, y + 1])]


def board_problems(client, layout):
    """What differs from a new game's board: nine boxes in the tray, one in
    each slot, and none anywhere else."""
    problems = []
    for zone in layout.data["zones"]:
        tops, edges = box_edges(client, layout, zone)
        if zone != "tray":
            if edges:
                problems.append("the %s shows boxes (edges at rows %s)" % (zone, edges))
            continue
        if not any(sorted(t + offset for t in tops) == edges for offset in range(10, 30)):
            problems.append("the tray does not show nine boxes in its slots (edges at rows %s)"
                            % edges)
    return problems


def judge(shot, picture, layout):
    """Everything the screenshot says, as (client origin or None, problems)."""
    found = find_client(shot, picture, layout)
    if len(found) != 1:
        return None, ["the background's corner shows %d times on the output" % len(found)]
    origin = found[0]
    problems = []
    size = picture_extent(shot, picture, origin, layout)
    if size != layout.client:
        problems.append("the background shows over %dx%d pixels, not the client area's %dx%d"
                        % (size + layout.client))
    ox, oy = origin
    client = shot.crop((ox, oy, ox + layout.client[0], oy + layout.client[1]))
    problems += board_problems(client, layout)
    return origin, problems


# ---- The check ------------------------------------------------------------------------


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--layout-tool", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--shots", required=True)
    args = parser.parse_args()

    weston = shutil.which("weston")
    if weston is None:
        log("SKIP: weston is not installed")
        return SKIPPED
    os.makedirs(args.shots, exist_ok=True)
    layout = Layout(json.loads(subprocess.run([args.layout_tool], check=True,
                                              capture_output=True, text=True).stdout))
    picture = Image.open(os.path.join(args.assets, "background.png")).convert("RGB")
    if picture.size[0] <= layout.client[0] or picture.size[1] <= layout.client[1]:
        # The window shows the picture clipped to its client area; a picture
        # no larger than that area could not tell a window that is too big.
        log("FAIL: the background picture is no larger than the client area")
        return 1

    try:
        failures = check(weston, args, layout, picture)
    except Failure as failure:
        failures = [str(failure)]
    for failure in failures:
        log("FAIL:", failure)
    return 1 if failures else 0


def check(weston, args, layout, picture):
    failures = []
    with WestonSession(weston, args.game) as session:
        wait_for_window(session)

        # The window maps before its first frame reaches the output.
        deadline = time.monotonic() + 20
        while True:
            session.check_alive("the window's content")
            shot = session.screenshot()
            origin, problems = judge(shot, picture, layout)
            if not problems or time.monotonic() > deadline:
                break
            time.sleep(0.2)
        path = os.path.join(args.shots, "wayland-window.png")
        shot.save(path)
        log("screenshot: %s" % path)
        failures += problems

        # The window as Weston holds it once its content has shown.
        session.check_alive("the end of the check")
        view = find_view(session.scene_graph(), TITLE)
        if view is None:
            return failures + ["the window is gone from weston's scene graph"]
        log("weston: %s" % view["head"])
        log("weston: surface %s, opaque %s, on %s"
            % (view["position"], view["opaque"], view["outputs"]))
        opaque = view["opaque"]
        if opaque is None or (opaque[2] - opaque[0], opaque[3] - opaque[1]) != layout.client:
            failures.append("weston sees the window's content as %s, not %dx%d pixels"
                            % ((opaque,) + layout.client))
        if origin is not None:
            client = origin + (origin[0] + layout.client[0], origin[1] + layout.client[1])
            log("screenshot: client area at %s" % (client,))
            if opaque != client:
                failures.append("weston sees the window's content at %s, the screenshot at %s"
                                % (opaque, client))
            x0, y0, x1, y1 = view["position"]
            if not (x0 <= client[0] and y0 <= client[1] and client[2] <= x1
                    and client[3] <= y1):
                failures.append("the client area %s lies outside the window's surface %s"
                                % (client, view["position"]))
    return failures


if __name__ == "__main__":
    sys.exit(main())
