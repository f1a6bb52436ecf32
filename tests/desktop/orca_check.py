#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
"""What a blind player hears: the real screen reader (Orca) on the game,
played with the keyboard alone.

    orca_check.py --game BINARY --layout-tool LAYOUT_DUMP --shots DIR

Everything runs in a private world of its own: a HOME and XDG folders in a
temporary folder, settings in memory, a session bus (dbus-run-session, started
by this script once the environment is set), Xvfb, the accessibility bus told
that a screen reader runs, speech-dispatcher with espeak-ng on a private
socket whose "sound card" is ALSA's file plugin on the null device, and Orca
in an Arabic locale compiled into the temporary folder (no root needed).
Orca writes every utterance to its debug file as a SPEECH OUTPUT line; the
file is opened line by line through a small wrapper (Orca 43 never flushes
it), so the test reads what Orca says as it says it.

Two games are played with xdotool keys only, the pointer never moves: a
textbook win (the board read from screenshots, as the acceptance scenarios
read it, to follow the scale's hidden choice), then, after New attempt, a
loss by a wrong throw. After each key the test waits for Orca to speak the
words of that step: the box under the ring, the lift, each zone passed over
with its boxes, the drop or that it cannot be made, Escape, both weighings'
results and the outcome. The wrong throw is heard with the drop's own words,
then the failure bubble's, each once and in that order, from its key to the
next one. Orca is stopped before the game ends.
"""

import argparse
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "acceptance"))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import scenarios  # noqa: E402
from harness import GameError, Session, log  # noqa: E402
from keyboard import DROP, FAILURE, PLACE, KeyboardPlayer  # noqa: E402
from orca_speech import (LAUNCHER, ORCA, CheckError, Speech, arabic_locale, run_in_private_session,  # noqa: E402
                         expect, stop)

# ---- the game, heard ----------------------------------------------------------------


class HeardGame(Session):
    """The acceptance harness's game on Xvfb, with Orca listening and the
    keyboard in the player's hands."""

    def __init__(self, speech, locpath, bus_env, *args, **kwargs):
        self.speech = speech
        self.locpath = locpath
        self.bus_env = bus_env
        super().__init__(*args, **kwargs)

    def _start_x(self):
        super()._start_x()
        self.env.update(self.bus_env)
        self.env.update(DISPLAY=self.display, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                        QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb")
        self.speech.start_orca(self.display, self.locpath)


class OrcaListener:
    """What Orca has said, read from its log, for the keyboard player."""

    def __init__(self, speech, session):
        self.speech = speech
        self.session = session
        # Each step waited for: (its mark, the words it waited for).
        self.steps = []

    def mark(self):
        return len(self.speech.spoken())

    def hear(self, since, heard, when, timeout=15):
        """Waits until Orca has said each of the words given, in that order,
        since a mark (in one utterance or in several). Returns what it
        said."""
        self.steps.append((since, tuple(heard)))
        deadline = time.monotonic() + timeout
        while True:
            said = self.speech.spoken()[since:]
            text = "\n".join(said)
            at = 0
            for words in heard:
                found = text.find(words, at)
                if found < 0:
                    break
                at = found + len(words)
            else:
                for line in said:
                    log("  Orca %s: %s" % (when, line))
                return said
            if time.monotonic() > deadline:
                self.session.save("unheard")
                raise CheckError("Orca did not say %r %s; it said:\n  %s"
                                 % (heard, when, "\n  ".join(said) or "(nothing)"))
            if self.speech.orca.poll() is not None:
                raise CheckError("Orca ended: " + self.speech.tail("orca.err"))
            time.sleep(0.05)


def heard_once_in_order(speech, listener, throw, words):
    """What Orca said from a throw's key to the next key: each of the words
    once, in the order given."""
    marks = [since for since, heard in listener.steps]
    at = next(i for i, (_, heard) in enumerate(listener.steps) if heard == throw)
    end = marks[at + 1] if at + 1 < len(marks) else len(speech.spoken())
    said = "\n".join(speech.spoken()[marks[at]:end])
    counts = [said.count(w) for w in words]
    expect(counts == [1] * len(words),
           "after the throw Orca said %r, not each of %r once" % (said, words))
    places = [said.index(w) for w in words]
    expect(places == sorted(places), "after the throw Orca said %r, not in the order %r"
           % (said, words))
    log("the throw heard once, in order: %s" % said.replace("\n", " | "))


def main_inner(args):
    env = dict(os.environ)
    workdir = args.workdir
    launcher = None
    speech = Speech(workdir, env)
    try:
        from announce_check import start_accessibility_bus
        launcher = start_accessibility_bus(env)
        speech.start_speech_dispatcher()
        locpath = arabic_locale(workdir)
        bus = {"DBUS_SESSION_BUS_ADDRESS": env["DBUS_SESSION_BUS_ADDRESS"]}
        with HeardGame(speech, locpath, bus, "orca", args.game, args.layout_tool,
                       args.shots) as g:
            player = KeyboardPlayer(g, OrcaListener(speech, g))
            log("-- a textbook game, with the keyboard alone")
            scenarios.keyboard_textbook_game(g, player)
            log("-- a wrong throw, with the keyboard alone")
            listener = player.listener
            scenarios.keyboard_wrong_throw(g, player)
            # The drop's own words, then the failure bubble's, as the page
            # says them: each heard once, in that order.
            drop = DROP + PLACE["trash"]
            heard_once_in_order(speech, listener, (drop, FAILURE), (drop, FAILURE))
            # Orca goes first: without the game it would have nothing to stop.
            speech.stop_orca()
            player.key("Tab")
            player.key("space")
            expect(g.wait_exit(30) == 0, "Exit did not end the game cleanly")
    finally:
        speech.stop()
        stop(launcher)
        with open(os.path.join(args.shots, "orca-spoken.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(speech.spoken()) + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--layout-tool", required=True)
    parser.add_argument("--shots", required=True)
    parser.add_argument("--workdir", help=argparse.SUPPRESS)
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    if args.workdir:
        main_inner(args)
        return
    status = run_in_private_session(
        __file__, ["--game", args.game, "--layout-tool", args.layout_tool, "--shots", args.shots],
        (ORCA, LAUNCHER), "tarvoline-orca-")
    sys.exit(status)


if __name__ == "__main__":
    try:
        main()
    except (CheckError, GameError) as e:
        print("FAILED: %s" % e, file=sys.stderr, flush=True)
        sys.exit(1)
