#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
"""Starts the game as a terminal user and as a broken desktop would, each case
a process of its own with an environment built from nothing, and checks what
it says and how it leaves:

- --help and --version answer on stdout with status 0 and no display at all;
- a wrong argument is refused in one line naming --help, status 2, before any
  window system is touched;
- when the window system cannot be opened, one line on stderr (nothing before
  it) says which platform failed and what would fix it, and the game leaves
  with status 1, never by a signal (no core dump).

A missing qt6-wayland is simulated by a copy of the game whose qt.conf points
at a plugin folder holding every installed Qt plugin except the Wayland ones.

    start_check.py --game <tarvoline> --version <version> --platforms <Qt platform plugin folder>
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

ARABIC_USAGE = "الاستعمال"


def free_x_display():
    """A display number no X server listens on."""
    for number in range(4711, 4811):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}") and not os.path.exists(
            f"/tmp/.X{number}-lock"
        ):
            return f":{number}"
    raise RuntimeError("no free X display number between :4711 and :4810")


def game_without_wayland(game, platforms, folder):
    """Copies the game beside a qt.conf whose plugin folder lacks what
    qt6-wayland installs (the Wayland platforms and their helpers)."""
    plugins = os.path.join(folder, "plugins")
    os.makedirs(os.path.join(plugins, "platforms"))
    for name in os.listdir(platforms):
        if not name.startswith("libqwayland"):
            os.symlink(os.path.join(platforms, name), os.path.join(plugins, "platforms", name))
    installed = os.path.dirname(os.path.abspath(platforms))
    for name in os.listdir(installed):
        if name != "platforms" and not name.startswith("wayland"):
            os.symlink(os.path.join(installed, name), os.path.join(plugins, name))
    bin_folder = os.path.join(folder, "bin")
    os.makedirs(bin_folder)
    copy = shutil.copy2(game, bin_folder)
    with open(os.path.join(bin_folder, "qt.conf"), "w", encoding="utf-8") as conf:
        conf.write(f"[Paths]\nPlugins = {plugins}\n")
    return copy


def one_line(text):
    lines = text.strip().splitlines()
    return lines[0] if len(lines) == 1 else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--platforms", required=True)
    options = parser.parse_args()

    work = tempfile.mkdtemp(prefix="tarvoline-start-")
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700)
    home = os.path.join(work, "home")
    os.makedirs(home)
    dead_x = free_x_display()
    no_wayland = game_without_wayland(options.game, options.platforms, os.path.join(work, "nw"))
    game = options.game

    base = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
            "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8"}

    # (case, program, arguments, environment added to base, expected status,
    #  patterns the stdout must match, patterns the one stderr line must match)
    # An expected stdout of None means stdout must be empty and stderr one line;
    # otherwise stderr must be empty.
    cases = [
        # The terminal user.
        ("--help without a display", game, ["--help"], {}, 0,
         [r"^Usage: tarvoline", r"-h, --help", r"-v, --version", r"-platform", ARABIC_USAGE,
          r"status 2"], None),
        ("-h after Qt's options", game, ["-style", "Fusion", "-reverse", "-h"], {}, 0,
         [r"^Usage: tarvoline", ARABIC_USAGE], None),
        ("--version without a display", game, ["--version"], {}, 0,
         [rf"\Atarvoline {re.escape(options.version)}\n"], None),
        ("-v", game, ["-v"], {}, 0, [rf"\Atarvoline {re.escape(options.version)}\n"], None),
        ("unknown option", game, ["--fullscreen"], {}, 2, None,
         [r"^tarvoline: unknown option '--fullscreen'", r"--help"]),
        ("unknown option with a display named", game, ["-x"], {"DISPLAY": dead_x}, 2, None,
         [r"^tarvoline: unknown option '-x'", r"--help"]),
        ("a file name", game, ["save.txt"], {}, 2, None,
         [r"^tarvoline: unexpected argument 'save.txt'", r"--help"]),
        ("Qt option without its value", game, ["-platform"], {}, 2, None,
         [r"^tarvoline: option '-platform' needs a value", r"--help"]),
        # Qt's own options reach Qt: the platform and the display they name are
        # the ones that fail.
        ("-platform reaches Qt", game, ["-reverse", "-style", "Fusion", "-platform", "nowhere"],
         {}, 1, None, [r"^tarvoline: cannot open a window: .*\"nowhere\"", r"available: .*xcb"]),
        ("-display reaches the X platform", game, ["--display", dead_x], {}, 1, None,
         [rf"^tarvoline: cannot open a window: no X server is reachable on display "
          rf"\"{dead_x}\" \(platform xcb\)$"]),
        # The window system fails.
        ("nothing names a display", game, [], {}, 1, None,
         [r"^tarvoline: cannot open a display \(is DISPLAY set\?\)$"]),
        ("no qt6-wayland", no_wayland, [], {"QT_QPA_PLATFORM": "wayland"}, 1, None,
         [r"^tarvoline: cannot open a window: ", r"\"wayland\"", r"not installed",
          r"install the package qt6-wayland"]),
        ("Wayland session without qt6-wayland, X server gone", no_wayland, [],
         {"XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": "wayland-0", "DISPLAY": dead_x},
         1, None, [r"qt6-wayland", rf"no X server is reachable on display \"{dead_x}\""]),
        ("X server gone", game, [], {"QT_QPA_PLATFORM": "xcb", "DISPLAY": dead_x}, 1, None,
         [rf"^tarvoline: cannot open a window: no X server is reachable on display "
          rf"\"{dead_x}\" \(platform xcb\)$"]),
        ("X server gone, default platform", game, [], {"DISPLAY": dead_x}, 1, None,
         [rf"no X server is reachable on display \"{dead_x}\""]),
        ("xcb asked for, no DISPLAY", game, [], {"QT_QPA_PLATFORM": "xcb"}, 1, None,
         [r"DISPLAY is not set \(platform xcb\)$"]),
        ("compositor gone", game, [],
         {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "wayland-gone"}, 1, None,
         [rf"^tarvoline: cannot open a window: no Wayland compositor is reachable at "
          rf"\"{re.escape(runtime)}/wayland-gone\" \(platform wayland\)$"]),
        ("unknown platform", game, [], {"QT_QPA_PLATFORM": "nowhere"}, 1, None,
         [r"there is no Qt platform plugin \"nowhere\" \(available: .*wayland"]),
    ]

    failures = []
    for case, program, arguments, environment, status, stdout_patterns, line_patterns in cases:
        env = dict(base, **environment)
        try:
            run = subprocess.run([program, *arguments], env=env, capture_output=True,
                                 text=True, timeout=60, cwd=work)
        except subprocess.TimeoutExpired:
            failures.append(f"{case}: still running after 60 s (a window opened?)")
            continue
        problems = []
        if run.returncode < 0:
            problems.append(f"killed by signal {-run.returncode}")
        elif run.returncode != status:
            problems.append(f"exit status {run.returncode}, expected {status}")
        if stdout_patterns is not None:
            if run.stderr:
                problems.append(f"unexpected stderr: {run.stderr!r}")
            problems += [f"stdout does not match {p!r}" for p in stdout_patterns
                         if not re.search(p, run.stdout, re.MULTILINE)]
        else:
            if run.stdout:
                problems.append(f"unexpected stdout: {run.stdout!r}")
            line = one_line(run.stderr)
            if line is None:
                problems.append(f"expected one line on stderr, got {run.stderr!r}")
            else:
                problems += [f"the line does not match {p!r}" for p in line_patterns
                             if not re.search(p, line)]
        shown = (run.stdout.splitlines() or [""])[0] if stdout_patterns else run.stderr.strip()
        print(f"{case}: exit {run.returncode}: {shown}")
        failures += [f"{case}: {problem}\n  stderr: {run.stderr!r}" for problem in problems]

    shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
