# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
"""The pointer as the X server shows it: the name of the cursor image on the
screen right now (XFixes), read from outside the game's process."""

import ctypes
import ctypes.util


class _CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


# What each of the game's pointers is called, in the names of the X cursor
# font and of cursor themes.
SHAPES = {
    "arrow": {"left_ptr", "default", "arrow"},
    "open hand": {"openhand", "grab", "hand1"},
    "closed hand": {"closedhand", "grabbing", "dnd-none"},
    "forbidden": {"forbidden", "not-allowed", "crossed_circle", "circle"},
}


class Pointer:
    """A connection to an X display that tells which cursor it shows."""

    def __init__(self, display):
        x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        self._xfixes = ctypes.CDLL(ctypes.util.find_library("Xfixes"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._x11 = x11
        self._xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(_CursorImage)
        self._xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
        x11.XFree.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._display = x11.XOpenDisplay(display.encode())
        if not self._display:
            raise RuntimeError("cannot open X display %s" % display)

    def name(self):
        image = self._xfixes.XFixesGetCursorImage(self._display)
        if not image:
            raise RuntimeError("the X server tells no cursor image")
        try:
            return (image.contents.name or b"").decode()
        finally:
            self._x11.XFree(image)

    def shape(self):
        """One of SHAPES' keys, or the cursor's own name if none fits."""
        name = self.name()
        for shape, names in SHAPES.items():
            if name in names:
                return shape
        return name

    def close(self):
        if self._display:
            self._x11.XCloseDisplay(self._display)
            self._display = None
