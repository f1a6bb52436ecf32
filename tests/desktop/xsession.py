# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
"""The game on an X server of its own (Xvfb): start it, find its window by
title, grab its client area, end it by its Exit button or by closing it.
Optionally under a window manager of its own, started before the game.

Used by the density check, the window manager check and by the test of the
installed package; nothing here reaches into the game's process.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import ImageGrab

# The X server is started the way the acceptance tests start theirs.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "acceptance"))
from harness import start_xvfb  # noqa: E402


class SessionError(AssertionError):
    pass


class XSession:
    """Xvfb with one game on it. Use as a context manager."""

    def __init__(self, game, screen=(1024, 768), env=None, startup_timeout=60,
                 window_manager=None):
        self.game = list(game) if isinstance(game, (list, tuple)) else [game]
        # A command that starts a window manager (e.g. ["openbox", ...]), or
        # None for a bare X server.
        self.window_manager = list(window_manager) if window_manager else None
        self.wm = None
        self.screen = screen
        self.extra_env = dict(env or {})
        self.startup_timeout = startup_timeout
        self.xvfb = None
        self.proc = None
        self.window = None
        self.origin = (0, 0)
        self.size = (0, 0)
        self.runtime_dir = tempfile.mkdtemp(prefix="tarvoline-desktop-")
        os.chmod(self.runtime_dir, 0o700)

    def __enter__(self):
        try:
            self._start_x()
            if self.window_manager:
                self._start_window_manager()
            self._start_game()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, kind, value, tb):
        for proc, wait in ((self.proc, 20), (self.wm, 10), (self.xvfb, 10)):
            if proc is not None and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=wait)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        shutil.rmtree(self.runtime_dir, ignore_errors=True)
        return False

    def _start_x(self):
        self.xvfb, self.display = start_xvfb(self.screen, SessionError)
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XAUTHORITY",
                                 "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS")}
        self.env.update(DISPLAY=self.display, XDG_RUNTIME_DIR=self.runtime_dir,
                        DBUS_SESSION_BUS_ADDRESS="disabled:")
        self.env.update(self.extra_env)

    def _start_window_manager(self):
        # Its configuration from the session's own folder, not the user's.
        env = dict(self.env, XDG_CONFIG_HOME=self.runtime_dir)
        self.wm = subprocess.Popen(self.window_manager, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + self.startup_timeout
        while "window id #" not in self.xprop("-root", "_NET_SUPPORTING_WM_CHECK"):
            if self.wm.poll() is not None:
                raise SessionError("the window manager ended at start-up with status %d"
                                   % self.wm.returncode)
            if time.monotonic() > deadline:
                raise SessionError("the window manager did not start")
            time.sleep(0.1)

    def xprop(self, *args):
        return subprocess.run(["xprop", *args], env=self.env, capture_output=True,
                              text=True).stdout

    def xdotool(self, *args, check=True):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True,
                              text=True, check=check).stdout

    def _start_game(self):
        self.proc = subprocess.Popen(self.game, env=self.env)
        deadline = time.monotonic() + self.startup_timeout
        while True:
            if self.proc.poll() is not None:
                raise SessionError("the game ended at start-up with status %d"
                                   % self.proc.returncode)
            ids = self.xdotool("search", "--onlyvisible", "--name", "^Tarvoline$",
                               check=False).split()
            if ids:
                self.window = ids[0]
                break
            if time.monotonic() > deadline:
                raise SessionError("no window titled Tarvoline appeared")
            time.sleep(0.2)
        if self.window_manager:
            # Placed in its frame once the window manager has taken it.
            while "=" not in self.xprop("-id", self.window, "_NET_FRAME_EXTENTS"):
                if time.monotonic() > deadline:
                    raise SessionError("the window manager did not frame the window")
                time.sleep(0.1)
            self.update_geometry()
            return
        values = dict(line.split("=", 1)
                      for line in self.xdotool("getwindowgeometry", "--shell",
                                               self.window).split())
        self.origin = (int(values["X"]), int(values["Y"]))
        self.size = (int(values["WIDTH"]), int(values["HEIGHT"]))

    def update_geometry(self):
        """Reads the client area's place on the screen and its size anew
        (after the window manager moved or resized it)."""
        info = subprocess.run(["xwininfo", "-id", self.window], env=self.env,
                              capture_output=True, text=True, check=True).stdout
        values = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        self.origin = (int(values["Absolute upper-left X"]),
                       int(values["Absolute upper-left Y"]))
        self.size = (int(values["Width"]), int(values["Height"]))

    def grab_screen(self):
        return ImageGrab.grab(xdisplay=self.display).convert("RGB")

    def grab(self):
        image = self.grab_screen()
        x, y = self.origin
        return image.crop((x, y, x + self.size[0], y + self.size[1]))

    def grab_when(self, predicate, timeout=20.0):
        """The first grab of the client area for which predicate holds: the
        window is mapped before its first paint has reached the screen."""
        deadline = time.monotonic() + timeout
        while True:
            image = self.grab()
            if predicate(image) or time.monotonic() > deadline:
                return image
            time.sleep(0.2)

    def click(self, x, y):
        """A real click at a point of the client area, in device pixels."""
        self.xdotool("mousemove", "--sync", str(self.origin[0] + x), str(self.origin[1] + y))
        self.xdotool("click", "1")

    def wait_exit(self, timeout=20):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise SessionError("the game did not end within %d s" % timeout)

    def wm_class(self):
        out = subprocess.run(["xprop", "-id", self.window, "WM_CLASS"], env=self.env,
                             capture_output=True, text=True, check=True).stdout
        return [part.strip().strip('"') for part in out.split("=", 1)[1].split(",")]
