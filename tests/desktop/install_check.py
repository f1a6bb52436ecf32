# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
"""Installs the build into a folder of its own (cmake --install --prefix) and
checks that the game arrives as a desktop application: the program, a valid
desktop entry in Arabic and English that names the program and the icon, the
icon at every size of the icon theme, valid AppStream metainfo that points
at the entry, the manual page (with the options the program's --help
lists), the copyright file and changelog; and that all of them, and the
program, name the project's version.

    install_check.py --build <build folder> --app-id <desktop id> --version <version>
"""

import argparse
import configparser
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from release_version import mismatches

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def has_arabic(text):
    return any("\u0600" <= c <= "\u06ff" for c in text)


class Checker:
    def __init__(self):
        self.failures = []

    def expect(self, condition, message):
        if not condition:
            self.failures.append(message)
        return condition

    def run(self, *command):
        done = subprocess.run(command, capture_output=True, text=True)
        output = (done.stdout + done.stderr).strip()
        print("$", " ".join(command))
        if output:
            print(output)
        self.expect(done.returncode == 0, "%s failed (status %d)" % (command[0], done.returncode))


def check_desktop_entry(c, prefix, app_id):
    path = os.path.join(prefix, "share/applications", app_id + ".desktop")
    if not c.expect(os.path.isfile(path), "no desktop entry " + path):
        return
    c.run("desktop-file-validate", path)
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str  # keys are case-sensitive
    parser.read(path, encoding="utf-8")
    entry = parser["Desktop Entry"]
    c.expect(entry.get("Type") == "Application", "Type is not Application")
    c.expect(entry.get("Name") == "Tarvoline", "Name is %r" % entry.get("Name"))
    for key in ("Name[ar]", "Comment[ar]", "GenericName[ar]"):
        c.expect(has_arabic(entry.get(key, "")), key + " is not Arabic")
    c.expect(entry.get("Comment", "") != "" and not has_arabic(entry.get("Comment", "")),
             "Comment is not in English")
    categories = entry.get("Categories", "").split(";")
    c.expect("Game" in categories and "LogicGame" in categories,
             "Categories lack Game;LogicGame: %r" % entry.get("Categories"))
    c.expect(entry.get("Icon") == app_id, "Icon is %r, not the desktop id" % entry.get("Icon"))
    program = entry.get("Exec", "").split()
    c.expect(program == ["tarvoline"], "Exec is %r" % entry.get("Exec"))
    c.expect(entry.get("Terminal") == "false", "Terminal is not false")
    # The window the program opens carries this class (checked on a real
    # X server by the package test).
    c.expect(entry.get("StartupWMClass") == "tarvoline", "StartupWMClass is not tarvoline")


def check_metainfo(c, prefix, app_id):
    path = os.path.join(prefix, "share/metainfo", app_id + ".metainfo.xml")
    if not c.expect(os.path.isfile(path), "no metainfo " + path):
        return
    c.run("appstreamcli", "validate", "--no-net", path)
    # The whole tree: the entry the metainfo launches must be installed too.
    c.run("appstreamcli", "validate-tree", "--no-net", prefix)
    root = ElementTree.parse(path).getroot()
    lang = "{http://www.w3.org/XML/1998/namespace}lang"
    c.expect(root.get("type") == "desktop-application", "not a desktop application")
    c.expect(root.findtext("id") == app_id, "id is %r" % root.findtext("id"))
    c.expect(root.findtext("launchable") == app_id + ".desktop", "launchable is not the entry")
    c.expect(any(has_arabic(e.text or "") for e in root.findall("summary") if e.get(lang) == "ar"),
             "no Arabic summary")
    images = [e.text or "" for e in root.findall("screenshots/screenshot/image")]
    c.expect(images and all(i.startswith("https://") for i in images),
             "screenshots are not https addresses: %r" % images)
    c.expect(root.findtext("provides/binary") == "tarvoline", "does not provide the program")
    c.expect(root.findtext("project_license") == "MIT", "project_license is not MIT")
    c.expect(root.findtext("metadata_license") == "CC0-1.0", "metadata_license is not CC0-1.0")


def check_manual_options(c, prefix, program):
    """Every option the program's --help lists has its entry in the manual
    page, and the page lists no option of its own."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    done = subprocess.run([program, "--help"], env=env, capture_output=True, text=True,
                          timeout=60)
    if not c.expect(done.returncode == 0, "tarvoline --help ended with %d" % done.returncode):
        return
    listed = set(re.findall(r"^\s+(-\w), (--[\w-]+)\s", done.stdout, re.MULTILINE))
    page = os.path.join(prefix, "share/man/man6/tarvoline.6.gz")
    if not c.expect(listed, "tarvoline --help lists no option") or not os.path.isfile(page):
        return
    with gzip.open(page, "rt", encoding="utf-8") as f:
        entries = set(re.findall(r"^\.BR \\(-\w) \", \" \\(-\\-[\w\\-]+)$", f.read(),
                                 re.MULTILINE))
    entries = {(short, long.replace("\\-", "-")) for short, long in entries}
    c.expect(listed == entries, "the manual page's options %s are not those of --help %s"
             % (sorted(entries), sorted(listed)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--app-id", required=True)
    parser.add_argument("--version", required=True, help="the project's version")
    args = parser.parse_args()

    prefix = tempfile.mkdtemp(prefix="tarvoline-install-")
    try:
        c = Checker()
        c.run("cmake", "--install", args.build, "--prefix", prefix)

        program = os.path.join(prefix, "bin/tarvoline")
        c.expect(os.path.isfile(program) and os.access(program, os.X_OK),
                 "no program bin/tarvoline")
        check_desktop_entry(c, prefix, args.app_id)
        check_metainfo(c, prefix, args.app_id)
        for size in ICON_SIZES:
            icon = os.path.join(prefix, "share/icons/hicolor/%dx%d/apps/%s.png"
                                % (size, size, args.app_id))
            if c.expect(os.path.isfile(icon), "no %dx%d icon" % (size, size)):
                c.expect(png_size(icon) == (size, size),
                         "the %dx%d icon is %r" % (size, size, png_size(icon)))
        c.expect(os.path.isfile(os.path.join(prefix, "share/man/man6/tarvoline.6.gz")),
                 "no manual page")
        docs = os.path.join(prefix, "share/doc/tarvoline")
        for name in ("copyright", "changelog.gz"):
            c.expect(os.path.isfile(os.path.join(docs, name)), "no share/doc/tarvoline/" + name)
        c.failures += mismatches(prefix, program, args.version)
        check_manual_options(c, prefix, program)

        for failure in c.failures:
            print("FAIL:", failure)
        return 1 if c.failures else 0
    finally:
        shutil.rmtree(prefix, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
