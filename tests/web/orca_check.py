#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
"""What a blind player hears on the web page: the real screen reader (Orca)
with a real browser (Firefox ESR or Chromium, not headless), the page played
with the keyboard alone.

    orca_check.py --browser firefox|chromium --site DIR --shots DIR

Everything is private to the run (tests/support/orca_speech.py): a session
bus of its own, Xvfb, the accessibility bus told that a screen reader runs,
speech-dispatcher with espeak-ng on a null sound card, Orca with its own
words in Arabic, a loopback server for a copy of the page, and the browser
in a profile of its own. Keys are real X key events (xdotool).

After each key the test waits for the words that step must be heard with,
then until Orca has been quiet a moment, and checks that no sentence was
spoken twice for that one key. Played: a textbook win, reading the scale's
choice from the words of each weighing; New attempt; a drop that cannot be
made, an arrow at the edge of the board and a wrong throw.
"""

import argparse
import os
import re
import shutil
import socket
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "desktop"))
sys.path.insert(0, os.path.join(HERE, "..", "acceptance"))
from harness import log, start_xvfb  # noqa: E402
# The words the game says, as the desktop's keyboard scenarios hear them.
from keyboard import (BUTTON, CANNOT, DROP, FAILURE, LIFT, OVER, PLACE, STOPS,  # noqa: E402
                      SUCCESS, WEIGHED)
from orca_speech import (LAUNCHER, ORCA, CheckError, Speech, arabic_locale, run_in_private_session,  # noqa: E402
                         expect, stop, wait_until)

# Only to compare pages: what Orca says written down, nothing checked.
RECORD = False
BROWSERS = {"firefox": "/usr/bin/firefox-esr", "chromium": "/usr/bin/chromium"}

BOARD = "لوحة اللعب"
EDGE = "لا علبة أخرى في هذا الاتجاه"
NEW_ATTEMPT = "محاولة جديدة: العلب في صينية العلب، فيها ٩ علب"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


# ---- the world of one run -------------------------------------------------------------


class Page:
    """Xvfb, the accessibility bus, Orca, the page's server and the browser."""

    def __init__(self, args, env):
        self.args = args
        self.env = env
        self.workdir = args.workdir
        self.speech = Speech(self.workdir, env)
        self.procs = []
        self.browser = None

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.__exit__(None, None, None)  # what did start is stopped
            raise
        return self

    def start(self):
        from announce_check import start_accessibility_bus

        xvfb, self.display = start_xvfb((1280, 1024), CheckError)
        self.procs.append(xvfb)
        self.env["DISPLAY"] = self.display
        self.procs.append(start_accessibility_bus(self.env))
        self.speech.start_speech_dispatcher()
        self.speech.start_orca(self.display, arabic_locale(self.workdir), self.args.orca_locale)
        site = os.path.join(self.workdir, "site")
        shutil.copytree(self.args.site, site)
        port = free_port()
        self.procs.append(subprocess.Popen(
            [sys.executable, "-m", "http.server", str(port), "--bind", "127.0.0.1", "--directory",
             site], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=self.env))
        self.url = "http://127.0.0.1:%d/index.html" % port
        wait_until("the page's server", lambda: subprocess.run(
            ["curl", "-fsS", "-o", "/dev/null", self.url],
            stderr=subprocess.DEVNULL).returncode == 0, timeout=15)
        self.start_browser()

    def start_browser(self):
        profile = os.path.join(self.workdir, "profile")
        if self.args.browser == "firefox":
            os.makedirs(profile)
            # No first-run pages, no translation offer, no updates: nothing
            # but the page speaks.
            prefs = {"browser.shell.checkDefaultBrowser": "false",
                     "browser.aboutwelcome.enabled": "false",
                     "datareporting.policy.dataSubmissionPolicyBypassNotification": "true",
                     "datareporting.policy.dataSubmissionEnabled": "false",
                     "toolkit.telemetry.reportingpolicy.firstRun": "false",
                     "browser.startup.homepage_override.mstone": '"ignore"',
                     "browser.startup.page": "0", "accessibility.force_disabled": "0",
                     "app.update.enabled": "false",
                     "browser.sessionstore.resume_from_crash": "false",
                     "network.captive-portal-service.enabled": "false",
                     "network.connectivity-service.enabled": "false",
                     "browser.translations.enable": "false",
                     "browser.translations.automaticallyPopup": "false"}
            with open(os.path.join(profile, "user.js"), "w") as f:
                for k, v in prefs.items():
                    f.write('user_pref("%s", %s);\n' % (k, v))
            command = [BROWSERS["firefox"], "-profile", profile, "-no-remote", "--width", "1200",
                       "--height", "900", self.url]
            env = dict(self.env, GNOME_ACCESSIBILITY="1")
        else:
            os.makedirs(os.path.join(profile, "Default"))
            # The translate bubble for a page in Arabic is spoken as an alert.
            with open(os.path.join(profile, "Default", "Preferences"), "w") as f:
                f.write('{"translate":{"enabled":false},"browser":{"has_seen_welcome_page":true}}')
            command = [BROWSERS["chromium"], "--no-sandbox", "--user-data-dir=" + profile,
                       "--force-renderer-accessibility", "--no-first-run",
                       "--no-default-browser-check", "--password-store=basic", "--disable-gpu",
                       "--disable-features=Translate,TranslateUI,MediaRouter",
                       "--window-size=1200,900", "--window-position=0,0", self.url]
            env = self.env
        # A browser that dies while it starts (Chromium now and then aborts
        # on a bus it cannot reach) is started once more.
        for attempt in (1, 2):
            self.browser = subprocess.Popen(
                command, env=env, stdout=subprocess.DEVNULL,
                stderr=open(os.path.join(self.workdir, "browser-%d.err" % attempt), "w"),
                start_new_session=True)
            window = []
            deadline = time.monotonic() + 90
            while not window and self.browser.poll() is None and time.monotonic() < deadline:
                time.sleep(0.2)
                window = subprocess.run(
                    ["xdotool", "search", "--onlyvisible", "--name", "Tarvoline"],
                    env=self.env, capture_output=True, text=True).stdout.split()
            if window or self.browser.poll() is None:
                break
            log("the browser ended as it started (status %d)" % self.browser.returncode)
            try:
                os.killpg(self.browser.pid, 9)  # what is left of it (its crash reporter)
            except ProcessLookupError:
                pass
        expect(window, "no browser window with the page")
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], env=self.env)

    def __exit__(self, *exc):
        if self.browser is not None and self.browser.poll() is None:
            os.killpg(self.browser.pid, 15)
            try:
                self.browser.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self.browser.pid, 9)
                self.browser.wait()
        self.speech.stop()
        for p in reversed(self.procs):
            stop(p)


# ---- the player, listening ------------------------------------------------------------------


def sentences(lines):
    """What Orca said, cut into sentences, without Orca's closing stop."""
    out = []
    for line in lines:
        for s in re.split(r"\.\s+|\.$", line):
            s = s.strip()
            if len(s) > 2:
                out.append(s)
    return out


class Player:
    def __init__(self, page):
        self.page = page
        self.speech = page.speech
        self.transcript = []
        self.heard = ""  # what the latest key brought

    def spoken(self):
        """What Orca said, but for its echo of the keys pressed (logged with
        a space at the end: "لسان " for Tab)."""
        return [line for line in self.speech.spoken() if not line.endswith(" ")]

    def key(self, key, *heard, timeout=20, quiet=0.6):
        """Presses a key; waits until Orca has said each of `heard` (in
        order), then until it has been quiet for `quiet` s; checks that no
        sentence came twice. Returns what it said."""
        mark = len(self.spoken())
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], env=self.page.env, check=True)
        deadline = time.monotonic() + timeout
        while True:
            said = self.spoken()[mark:]
            text = "\n".join(said)
            at = 0
            for words in heard:
                found = text.find(words, at)
                if found < 0:
                    break
                at = found + len(words)
            else:
                # With nothing expected, what the key brings, if anything,
                # within a few seconds.
                if heard or said or time.monotonic() > deadline - timeout + 3:
                    break
            if time.monotonic() > deadline:
                if RECORD:
                    log("  NOT SAID after %s: %r" % (key, heard))
                    break
                raise CheckError("after %s Orca did not say %r; it said:\n  %s"
                                 % (key, heard, "\n  ".join(said) or "(nothing)"))
            if self.speech.orca.poll() is not None:
                raise CheckError("Orca ended: " + self.speech.tail("orca.err"))
            time.sleep(0.05)
        # Then until Orca has been idle a moment: its log, which follows
        # every event it handles, has stopped growing (on a loaded machine
        # an event the key brought can be spoken a second later).
        size, since = self.speech.log_size(), time.monotonic()
        end = time.monotonic() + 10
        while time.monotonic() - since < quiet and time.monotonic() < end:
            time.sleep(0.05)
            n = self.speech.log_size()
            if n != size:
                size, since = n, time.monotonic()
        said = self.spoken()[mark:]
        self.transcript.append("%s: %s" % (key, " | ".join(said) or "(nothing)"))
        log("  %-12s %s" % (key, " | ".join(said) or "(nothing)"))
        parts = sentences(said)
        twice = sorted({s for s in parts if parts.count(s) > 1})
        if twice and RECORD:
            log("  TWICE after %s: %r" % (key, twice))
        else:
            expect(not twice, "after %s Orca said twice: %r (all: %r)" % (key, twice, said))
        self.heard = " ".join(said)
        return said

    def until(self, key, words, presses):
        """Presses a key until Orca says `words`."""
        for _ in range(presses):
            self.key(key)
            if words in self.heard:
                return
        raise CheckError("%s never brought %r" % (key, words))

    # -- the board

    def to_board(self):
        """Tab on from wherever the focus is until the board is named."""
        self.until("Tab", BOARD, 8)
        expect("علبة في " in self.heard or "لا علبة" in self.heard,
               "the board came without the box under the ring: " + self.heard)

    def leave_board_to(self, button):
        self.until("shift+Tab", BUTTON[button], 6)

    def ring_to(self, place):
        """The ring on a box in a place: Home, then left from pile to pile."""
        ring_on = re.compile("(?<!ال)علبة في " + PLACE[place])
        # Where the last step left the ring, if it said so.
        if ring_on.search(self.heard):
            return
        self.key("Home", "علبة في ")
        for _ in range(4):
            if ring_on.search(self.heard):
                return
            self.key("Left")
            expect(EDGE not in self.heard, "no box in the %s to go to" % place)
        raise CheckError("the ring never came to the " + place)

    def carry(self, place, to, outcome=None):
        """Lifts the ring's box from a place, carries it over the stops with
        Tab to a zone and drops it there: each step heard."""
        self.ring_to(place)
        self.key("space", LIFT + PLACE[place])
        for stop_ in STOPS[:STOPS.index(to) + 1]:
            self.key("Tab", OVER + PLACE[stop_])
        heard = [DROP + PLACE[to]] + ([outcome] if outcome else [])
        return self.key("space", *heard, timeout=30)

    def weigh(self, button):
        """A weighing from the board: Shift+Tab to its button, Space; the
        scale's verdict read from the words."""
        self.leave_board_to(button)
        said = " ".join(self.key("space", "الميزان"))
        verdicts = [v for v, words in WEIGHED.items() if words in said]
        expect(len(verdicts) == 1, "no one verdict in %r" % said)
        self.to_board()
        return verdicts[0]


def candidate(verdict):
    # The lighter box rises: under a left-down scale it is on the right pan.
    return {"left-down": "rightPan", "right-down": "leftPan", "level": "off"}[verdict]


def textbook_win(p):
    """Three against three, the six that cannot hold the box thrown away, one
    against one, and the lighter box to its place."""
    p.to_board()
    p.key("Down", "علبة في صينية العلب، ٢ من ٩")
    p.key("Up", "علبة في صينية العلب، ١ من ٩")
    p.key("Up", EDGE)  # the top of the pile: nothing moved, and why
    for zone in ("leftPan", "rightPan") * 3:
        p.carry("tray", zone)
    keep = candidate(p.weigh("Command1"))
    for zone in ("off", "rightPan", "leftPan"):
        if zone != keep:
            for _ in range(3):
                p.carry("tray" if zone == "off" else zone, "trash")
    # One against one, the third of the three aside.
    if keep == "off":
        p.carry("tray", "leftPan")
        p.carry("tray", "rightPan")
        aside = "tray"
    else:
        p.carry(keep, "rightPan" if keep == "leftPan" else "leftPan")
        p.carry(keep, "answer")
        aside = "answer"
    keep = candidate(p.weigh("Command2"))
    # The two that are not the lighter box go to the trash; the lighter one
    # ends in the answer slot, unless it lies there already.
    throws = [z for z in ("off", "rightPan", "leftPan") if z != keep]
    last = not (aside == "answer" and keep == "off")
    for i, zone in enumerate(throws):
        final = not last and i == len(throws) - 1
        p.carry(aside if zone == "off" else zone, "trash", outcome=SUCCESS if final else None)
    if last:
        p.carry("tray" if keep == "off" else keep, "answer", outcome=SUCCESS)


def new_attempt(p):
    """New attempt from the board: said with what it did."""
    p.leave_board_to("Command3")
    p.key("space", NEW_ATTEMPT)


def wrong_throw(p):
    """A drop the game refuses, then a box of the tray thrown away."""
    p.to_board()
    p.carry("tray", "answer")
    p.ring_to("tray")
    p.key("space", LIFT + PLACE["tray"])
    for stop_ in STOPS[:3]:
        p.key("Tab", OVER + PLACE[stop_])
    p.key("space", CANNOT)
    p.key("Escape", "أعيدت العلبة إلى مكانها")
    p.carry("tray", "trash", outcome=FAILURE)


def exit_game(p):
    """Exit, the last button, right before the board: the end is said."""
    p.leave_board_to("Command5")
    p.key("space", "انتهت اللعبة")


def main_inner(args):
    env = dict(os.environ)
    with Page(args, env) as page:
        p = Player(page)
        try:
            # The page loads, the focus on the first weighing button; Orca
            # says it, or reads the page from there (its Say All, logged
            # apart), until a key stops it.
            wait_until("the page to be read", lambda: re.search(
                "(SPEECH OUTPUT|WEB SAY ALL): .*" + BUTTON["Command1"], page.speech.text()),
                timeout=90)
            time.sleep(args.listen_on_load)
            p.key("Control_L")
            # Nothing of the board is said while the focus is on a button.
            early = [line for line in p.spoken() if BOARD in line or "علبة في" in line]
            if not RECORD:
                expect(not early, "the board was announced from elsewhere: %r" % early)
            log("-- a textbook win")
            textbook_win(p)
            log("-- New attempt")
            new_attempt(p)
            log("-- a refused drop and a wrong throw")
            wrong_throw(p)
            log("-- Exit")
            exit_game(p)
        finally:
            with open(os.path.join(args.shots, "orca-web-%s.txt" % args.browser), "w",
                      encoding="utf-8") as f:
                f.write("\n".join(p.transcript) + "\n\n-- everything Orca said --\n")
                f.write("\n".join(page.speech.spoken()) + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--browser", choices=sorted(BROWSERS), required=True)
    parser.add_argument("--site", required=True)
    parser.add_argument("--shots", required=True)
    parser.add_argument("--orca-locale", default="ar_EG.UTF-8", help=argparse.SUPPRESS)
    parser.add_argument("--workdir", help=argparse.SUPPRESS)
    parser.add_argument("--record", action="store_true", help=argparse.SUPPRESS)
    # How long Orca may read the page on load before a key stops it.
    parser.add_argument("--listen-on-load", type=float, default=1, help=argparse.SUPPRESS)
    args = parser.parse_args()
    global RECORD
    RECORD = args.record
    os.makedirs(args.shots, exist_ok=True)
    if args.workdir:
        main_inner(args)
        return
    expect(os.path.exists(os.path.join(args.site, "index.html")), "no page in " + args.site)
    started = time.monotonic()
    status = run_in_private_session(
        __file__,
        ["--browser", args.browser, "--site", os.path.abspath(args.site), "--shots",
         os.path.abspath(args.shots), "--orca-locale", args.orca_locale,
         "--listen-on-load", str(args.listen_on_load)] + (["--record"] if args.record else []),
        (ORCA, LAUNCHER, BROWSERS[args.browser], "/usr/bin/Xvfb", "/usr/bin/xdotool"),
        "tarvoline-orca-web-")
    log("%s: %.0f s" % (args.browser, time.monotonic() - started))
    sys.exit(status)


if __name__ == "__main__":
    try:
        main()
    except CheckError as e:
        print("FAILED: %s" % e, file=sys.stderr, flush=True)
        sys.exit(1)
