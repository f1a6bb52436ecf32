# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
"""One version for the whole release: the project's version (CMake) must be
the one that an installed tree shows everywhere it names a version.

    mismatches(prefix, program, version) -> list of messages

looks under an installed prefix (a `cmake --install` folder, or the usr/ of
an unpacked package) at the newest release of the AppStream metainfo, the
top entry of the changelog, the manual page's header, and at what the
program itself prints for --version.
"""

import glob
import gzip
import os
import re
import subprocess
import xml.etree.ElementTree as ElementTree

def metainfo_version(prefix):
    files = glob.glob(os.path.join(prefix, "share/metainfo/*.metainfo.xml"))
    if len(files) != 1:
        return None, "not exactly one metainfo file: %r" % files
    releases = ElementTree.parse(files[0]).getroot().findall("releases/release")
    if not releases:
        return None, "the metainfo names no release"
    # AppStream lists the newest release first.
    return releases[0].get("version"), None


def changelog_version(prefix):
    path = os.path.join(prefix, "share/doc/tarvoline/changelog.gz")
    if not os.path.isfile(path):
        return None, "no changelog " + path
    with gzip.open(path, "rt", encoding="utf-8") as f:
        top = f.readline()
    found = re.match(r"tarvoline \(([^)]+)\) \S+; urgency=\S+$", top.strip())
    if not found:
        return None, "the changelog's top line is not a Debian entry: %r" % top
    return found.group(1), None


def manual_version(prefix):
    path = os.path.join(prefix, "share/man/man6/tarvoline.6.gz")
    if not os.path.isfile(path):
        return None, "no manual page " + path
    with gzip.open(path, "rt", encoding="utf-8") as f:
        header = [line for line in f if line.startswith(".TH ")]
    found = header and re.match(r'\.TH TARVOLINE 6 "[^"]+" "Tarvoline ([^"]+)"', header[0])
    if not found:
        return None, "the manual page's header names no version: %r" % header[:1]
    return found.group(1), None


def program_version(program):
    """What `program --version` prints; it answers without a display."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    try:
        done = subprocess.run([program, "--version"], env=env, capture_output=True, text=True,
                              timeout=60)
    except subprocess.TimeoutExpired:
        return None, "%s --version did not end" % program
    output = (done.stdout + done.stderr).strip()
    found = re.fullmatch(r"tarvoline (\S+)", done.stdout.strip())
    if done.returncode != 0 or not found:
        return None, "%s --version ended with %d, printing %r" % (program, done.returncode,
                                                                  output)
    return found.group(1), None


def mismatches(prefix, program, version):
    failures = []
    for what, (found, problem) in (("the metainfo's newest release", metainfo_version(prefix)),
                                   ("the changelog's top entry", changelog_version(prefix)),
                                   ("the manual page", manual_version(prefix)),
                                   ("tarvoline --version", program_version(program))):
        if problem:
            failures.append(problem)
        else:
            print("%s: %s" % (what, found))
            if found != version:
                failures.append("%s says %s, the project is %s" % (what, found, version))
    return failures
