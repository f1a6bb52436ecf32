# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
"""The Debian package of the game, in steps that CTest runs after the first:

  build      configures an optimised build of its own (Release, no tests),
             builds it and packs it with `cpack -G DEB`; checks that the
             package depends on exactly the libraries the program links, the
             package that holds Qt's X11 platform plugin and the Arabic font,
             recommends Qt's Wayland plugin, and holds the program in
             /usr/games (none in /usr/bin), its copyright file and changelog
  lintian    Debian's package checker, pedantic: any error or warning fails
             (info and pedantic tags are printed)
  version    the package's Version field, its metainfo, changelog, manual
             page and `tarvoline --version` all name the project's version
  hardening  Debian's hardening-check on the program as the package ships it,
             which also carries no compiler notes (.comment, .note)
  install    (as root) installs the package with apt-get as a user would,
             finds `tarvoline` on a user's default PATH in /usr/games, starts
             it on an X server of its own, sees its window and the pictures
             in it, leaves by the Exit button, and removes the package again
             if it was not installed before

    package_test.py build --source <repo> --build <folder>
    package_test.py lintian --build <folder>
    package_test.py version --build <folder> --version <project version>
    package_test.py hardening --build <folder>
    package_test.py install --build <folder> --app-id <desktop id>
                    --assets <src/ui/pictures/assets> --layout-tool <layout_dump>
"""

import argparse
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77  # CTest's skip code for this test

# What the program may depend on: the C and C++ run-time, the three Qt
# libraries it links, and the font of the window's Arabic texts.
REQUIRED = {"libqt6core6", "libqt6gui6", "libqt6widgets6", "fonts-noto-ui-core"}
ALLOWED = REQUIRED | {"libc6", "libgcc-s1", "libstdc++6"}

# The program's place in the package, and Debian's default PATH of a user
# (/etc/login.defs), which holds it, should that file not say.
PROGRAM = "/usr/games/tarvoline"
DEFAULT_PATH = "/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games"


def run(*command, cwd=None, env=None, check=True):
    print("$", " ".join(command), flush=True)
    done = subprocess.run(command, cwd=cwd, env=env, capture_output=True, text=True)
    output = (done.stdout + done.stderr).strip()
    if output:
        print(output, flush=True)
    if check and done.returncode != 0:
        raise SystemExit("FAIL: %s ended with status %d" % (command[0], done.returncode))
    return done


def package_of(build):
    found = sorted(glob.glob(os.path.join(build, "tarvoline_*.deb")))
    if not found:
        raise SystemExit("FAIL: no tarvoline_*.deb in %s: run the build step first" % build)
    return found[-1]


def depends(deb):
    field = run("dpkg-deb", "--field", deb, "Depends").stdout.strip()
    entries = {}
    for item in field.split(","):
        name, _, version = item.strip().partition(" ")
        entries[name] = version
    return field, entries


def build(args):
    env = dict(os.environ)
    for variable in ("CXXFLAGS", "LDFLAGS", "CMAKE_BUILD_TYPE"):
        env.pop(variable, None)
    run("cmake", "-S", args.source, "-B", args.build, "-DCMAKE_BUILD_TYPE=Release",
        "-DTARVOLINE_TESTS=OFF", env=env)
    run("cmake", "--build", args.build, "-j2", env=env)
    for old in glob.glob(os.path.join(args.build, "tarvoline_*.deb")):
        os.remove(old)
    run("cpack", "-G", "DEB", cwd=args.build, env=env)
    deb = package_of(args.build)

    field, entries = depends(deb)
    failures = []
    missing = REQUIRED - entries.keys()
    if missing:
        failures.append("Depends lacks %s" % ", ".join(sorted(missing)))
    extra = entries.keys() - ALLOWED
    if extra:
        failures.append("Depends names what the program does not use: %s"
                        % ", ".join(sorted(extra)))
    for qt in ("libqt6core6", "libqt6gui6", "libqt6widgets6"):
        if qt in entries and not entries[qt].startswith("(>= 6."):
            failures.append("%s carries no Qt 6 version: %r" % (qt, entries[qt]))
    # Qt opens an X11 window through a plugin, which no library links: its
    # package must be among the dependencies all the same.
    owner = run("dpkg", "-S", "*/qt6/plugins/platforms/libqxcb.so").stdout.split(":")[0]
    if owner not in entries:
        failures.append("the X11 platform plugin's package %s is not a dependency" % owner)
    recommends = run("dpkg-deb", "--field", deb, "Recommends").stdout.strip()
    if "qt6-wayland" not in [item.strip().split(" ")[0] for item in recommends.split(",")]:
        failures.append("the package does not recommend qt6-wayland: %r" % recommends)
    listing = run("dpkg-deb", "--contents", deb).stdout
    for wanted in ("." + PROGRAM, "./usr/share/applications/",
                   "./usr/share/metainfo/", "./usr/share/icons/hicolor/256x256/apps/",
                   "./usr/share/man/man6/tarvoline.6.gz",
                   "./usr/share/doc/tarvoline/copyright",
                   "./usr/share/doc/tarvoline/changelog.gz"):
        if wanted not in listing:
            failures.append("the package lacks " + wanted)
    if "./usr/bin/" in listing:
        failures.append("the package still has a /usr/bin/")
    print("Depends:", field)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


def lintian(args):
    deb = package_of(args.build)
    done = run("lintian", "--pedantic", "--display-info", deb, check=False)
    lines = (done.stdout + done.stderr).splitlines()
    bad = [line for line in lines if line.startswith(("E:", "W:"))]
    # 0: no error tag; 2: error tags (listed above); anything else: lintian
    # itself failed.
    if done.returncode not in (0, 2):
        print("FAIL: lintian ended with status %d" % done.returncode)
        return 1
    for line in bad:
        print("FAIL: lintian:", line)
    tags = [line for line in lines if re.match(r"[A-Z]: tarvoline", line)]
    print("lintian: %d tags, %d errors or warnings" % (len(tags), len(bad)))
    return 1 if bad else 0


def version(args):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from release_version import mismatches

    deb = package_of(args.build)
    failures = []
    field = run("dpkg-deb", "--field", deb, "Version").stdout.strip()
    print("the package's Version:", field)
    if field != args.version:
        failures.append("the package's Version is %s, the project is %s" % (field, args.version))
    if os.path.basename(deb) != "tarvoline_%s_%s.deb" % (
            args.version, run("dpkg-deb", "--field", deb, "Architecture").stdout.strip()):
        failures.append("the package's file name %s does not carry the version"
                        % os.path.basename(deb))
    with tempfile.TemporaryDirectory(prefix="tarvoline-deb-") as root:
        run("dpkg-deb", "--extract", deb, root)
        failures += mismatches(os.path.join(root, "usr"), root + PROGRAM, args.version)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


def hardening(args):
    deb = package_of(args.build)
    with tempfile.TemporaryDirectory(prefix="tarvoline-deb-") as root:
        run("dpkg-deb", "--extract", deb, root)
        program = root + PROGRAM
        # Debian 12's own start-up files carry no control-flow marks, so no
        # program linked there can pass that check: it is left out.
        done = run("hardening-check", "--nocfprotection", program, check=False)
        # As Debian's dh_strip leaves them: the compiler's notes are gone,
        # the build id and ABI notes (.note.*) stay.
        sections = subprocess.run(["readelf", "--section-headers", "--wide", program],
                                  check=True, capture_output=True, text=True).stdout
        names = set(re.findall(r"\]\s+(\.\S+)", sections))
    unneeded = names & {".comment", ".note"}
    print("the program's sections:", " ".join(sorted(names)))
    if unneeded:
        print("FAIL: the program keeps", ", ".join(sorted(unneeded)))
    return 0 if done.returncode == 0 and not unneeded else 1


def installed_version():
    done = subprocess.run(["dpkg-query", "--show", "--showformat=${Status}", "tarvoline"],
                          capture_output=True, text=True)
    return done.returncode == 0 and "install ok installed" in done.stdout


def install(args):
    if os.geteuid() != 0:
        print("SKIP: installing the package needs root (CI runs as root)")
        return SKIP
    deb = os.path.abspath(package_of(args.build))
    was_installed = installed_version()
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    run("apt-get", "install", "-q", "-y", "--no-install-recommends", deb, env=env)
    try:
        return play_installed(args)
    finally:
        if not was_installed:
            run("apt-get", "remove", "-q", "-y", "--purge", "tarvoline", env=env, check=False)


def play_installed(args):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from PIL import Image
    from xsession import XSession

    failures = []
    # The desktop entry's Exec=tarvoline and a terminal find the program on
    # a user's default PATH.
    search_path = DEFAULT_PATH
    with open("/etc/login.defs", encoding="utf-8") as f:
        for line in f:
            found = re.match(r"ENV_PATH\s+PATH=(\S+)", line)
            if found:
                search_path = found.group(1)
    program = shutil.which("tarvoline", path=search_path)
    print("tarvoline on the default PATH (%s): %s" % (search_path, program))
    if program != PROGRAM:
        failures.append("tarvoline on the default PATH is %r, not %s" % (program, PROGRAM))
    entry = "/usr/share/applications/%s.desktop" % args.app_id
    for path in (PROGRAM, entry,
                 "/usr/share/icons/hicolor/48x48/apps/%s.png" % args.app_id):
        if not os.path.exists(path):
            failures.append("not installed: " + path)
    run("desktop-file-validate", entry)
    layout = json.loads(subprocess.run([args.layout_tool], check=True, capture_output=True,
                                       text=True).stdout)
    tpp = layout["twipsPerPixel"]
    exit_x, exit_y, exit_w, exit_h = (v // tpp for v in layout["buttons"]["Command5"])

    background = Image.open(os.path.join(args.assets, "background.png")).convert("RGB")
    corner = (0, 0, 40, 32)  # only the background shows there
    expected = list(background.crop(corner).getdata())
    with XSession(PROGRAM) as session:
        if session.size != (792, 566):
            failures.append("the client area is %dx%d, not 792x566" % session.size)
        shot = session.grab_when(lambda im: list(im.crop(corner).getdata()) == expected)
        shot.save(os.path.join(args.build, "installed-game.png"))
        if list(shot.crop(corner).getdata()) != expected:
            failures.append("the installed game does not show its background picture")
        print("the installed game's window: %dx%d, class %s"
              % (session.size + (session.wm_class(),)), flush=True)
        if session.wm_class() != ["tarvoline", "tarvoline"]:
            failures.append("the window's class %r does not match the desktop entry"
                            % session.wm_class())
        session.click(exit_x + exit_w // 2, exit_y + exit_h // 2)
        status = session.wait_exit()
        if status != 0:
            failures.append("the game ended with status %d" % status)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("step", choices=("build", "lintian", "version", "hardening", "install"))
    parser.add_argument("--source")
    parser.add_argument("--build", required=True)
    parser.add_argument("--assets")
    parser.add_argument("--app-id")
    parser.add_argument("--layout-tool")
    parser.add_argument("--version", help="the project's version")
    args = parser.parse_args()
    steps = {"build": build, "lintian": lintian, "version": version, "hardening": hardening,
             "install": install}
    return steps[args.step](args)


if __name__ == "__main__":
    sys.exit(main())
