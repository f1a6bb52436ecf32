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
results and the outcome. Orca is stopped before the game ends.
"""

import argparse
import builtins
import os
import re
import runpy
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "acceptance"))
import scenarios  # noqa: E402
from harness import GameError, Session, log  # noqa: E402
from keyboard import KeyboardPlayer  # noqa: E402

ORCA = "/usr/bin/orca"
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
LOCALE = "ar_EG.UTF-8"


class CheckError(AssertionError):
    pass


def expect(condition, message):
    if not condition:
        raise CheckError(message)


# ---- Orca's launcher with its debug file written line by line ----------------------


def run_orca_line_buffered(argv):
    """Runs the system's Orca unchanged but for its debug file, which is
    opened line-buffered: Orca 43 opens it block-buffered and never flushes."""
    debug_file = argv[argv.index("--debug-file") + 1]
    real_open = builtins.open

    def line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
        if file == debug_file and "w" in mode:
            buffering = 1
        return real_open(file, mode, buffering, *args, **kwargs)

    builtins.open = line_buffered
    sys.argv = [ORCA] + argv
    runpy.run_path(ORCA, run_name="__main__")


# ---- the private world ------------------------------------------------------------


def private_environment(workdir):
    home = os.path.join(workdir, "home")
    runtime = os.path.join(workdir, "run")
    for d in (home, runtime, os.path.join(runtime, "speech-dispatcher")):
        os.makedirs(d, exist_ok=True)
    os.chmod(runtime, 0o700)
    env = dict(os.environ)
    env.update(HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"),
               GSETTINGS_BACKEND="memory", PYTHONDONTWRITEBYTECODE="1")
    for k in ("DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(k, None)
    return env


def arabic_locale(workdir):
    """The Arabic locale compiled into a folder of this run (LOCPATH): Orca's
    own words are Arabic then. Compiled once per run; nothing system-wide."""
    path = os.path.join(workdir, "locale")
    os.makedirs(path, exist_ok=True)
    made = subprocess.run(["localedef", "-i", "ar_EG", "-f", "UTF-8", os.path.join(path, LOCALE)],
                          capture_output=True, text=True)
    # localedef warns about some locales yet writes them (status 1).
    if not os.path.exists(os.path.join(path, LOCALE, "LC_CTYPE")):
        raise CheckError("the Arabic locale could not be made: %s" % made.stderr.strip())
    return path


def stop(proc, timeout=5):
    if proc is None or proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def wait_until(what, predicate, timeout=30):
    deadline = time.monotonic() + timeout
    while not predicate():
        if time.monotonic() > deadline:
            raise CheckError("timed out waiting for " + what)
        time.sleep(0.05)


class Speech:
    """speech-dispatcher with espeak-ng, its audio into a file on the null
    device; Orca on it, in Arabic, with its log read as it is written."""

    def __init__(self, workdir, env):
        self.workdir = workdir
        self.env = env
        self.log_path = os.path.join(workdir, "orca-debug.log")
        self.spd = self.orca = None
        self.orca_pid = None

    def start_speech_dispatcher(self):
        conf = os.path.join(self.workdir, "spd-conf")
        shutil.copytree("/etc/speech-dispatcher", conf)
        with open(os.path.join(conf, "speechd.conf"), "a") as f:
            f.write('AudioOutputMethod "alsa"\nAudioALSADevice "default"\n'
                    'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                    'DefaultModule espeak-ng\n')
        with open(os.path.join(self.env["HOME"], ".asoundrc"), "w") as f:
            f.write('pcm.!default { type file slave.pcm "null" file "%s" format "raw" }\n'
                    % os.path.join(self.workdir, "speech.raw"))
        runtime = os.path.join(self.env["XDG_RUNTIME_DIR"], "speech-dispatcher")
        sock = os.path.join(runtime, "speechd.sock")  # where Orca's client looks
        spd_log = os.path.join(self.workdir, "spd-log")
        os.makedirs(spd_log, exist_ok=True)
        self.spd = subprocess.Popen(
            ["speech-dispatcher", "-s", "-t", "0", "-l", "3", "-L", spd_log, "-C", conf,
             "-c", "unix_socket", "-S", sock, "-P", os.path.join(runtime, "pid")],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until("speech-dispatcher's socket", lambda: os.path.exists(sock))

    def start_orca(self, display, locpath):
        env = dict(self.env, DISPLAY=display, LANG=LOCALE, LANGUAGE="ar", LC_ALL=LOCALE,
                   LOCPATH=locpath)
        command = ["/usr/bin/python3", os.path.abspath(__file__), "--orca", "--debug-file",
                   self.log_path, "-u", os.path.join(self.workdir, "orca-prefs")]
        # Orca will not start while a process named orca runs for this user
        # anywhere on the machine: it gets a process namespace of its own.
        isolated = subprocess.run(["unshare", "--pid", "--fork", "--mount-proc", "true"],
                                  capture_output=True).returncode == 0
        if isolated:
            command = ["unshare", "--pid", "--fork", "--mount-proc"] + command
        self.orca = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                     stderr=open(os.path.join(self.workdir, "orca.err"), "w"),
                                     start_new_session=True)
        wait_until("Orca to start", lambda: "Starting ATSPI registry" in self.text()
                   or self.orca.poll() is not None, timeout=90)
        if self.orca.poll() is not None:
            raise CheckError("Orca ended at start-up (status %d): %s"
                             % (self.orca.returncode, self.tail("orca.err")))

    def tail(self, name):
        try:
            with open(os.path.join(self.workdir, name), encoding="utf-8", errors="replace") as f:
                return f.read()[-2000:]
        except OSError:
            return ""

    def text(self):
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def spoken(self):
        """Every utterance so far, in order."""
        return re.findall(r"SPEECH OUTPUT: '(.*)' ?\{'established", self.text())

    def stop_orca(self):
        if self.orca is not None and self.orca.poll() is None:
            # The whole group: unshare and Orca in it.
            os.killpg(self.orca.pid, signal.SIGTERM)
            try:
                self.orca.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self.orca.pid, signal.SIGKILL)
                self.orca.wait()

    def stop(self):
        self.stop_orca()
        stop(self.spd)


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

    def mark(self):
        return len(self.speech.spoken())

    def hear(self, since, heard, when, timeout=15):
        """Waits until Orca has said each of the words given, in that order,
        since a mark. Returns what it said."""
        deadline = time.monotonic() + timeout
        while True:
            said = self.speech.spoken()[since:]
            at = 0
            for words in heard:
                found = next((i for i in range(at, len(said)) if words in said[i]), None)
                if found is None:
                    break
                at = found + 1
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
            scenarios.keyboard_wrong_throw(g, player)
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
    if len(sys.argv) > 1 and sys.argv[1] == "--orca":
        run_orca_line_buffered(sys.argv[2:])
        return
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
    for need in (ORCA, LAUNCHER, "/usr/bin/speech-dispatcher", "/usr/bin/dbus-run-session"):
        if not os.access(need, os.X_OK):
            print("SKIPPED: %s is not installed (bash scripts/deps.sh installs it)" % need,
                  flush=True)
            sys.exit(77)
    workdir = tempfile.mkdtemp(prefix="tarvoline-orca-")
    try:
        env = private_environment(workdir)
        status = subprocess.run(
            ["dbus-run-session", "--", "/usr/bin/python3", os.path.abspath(__file__),
             "--game", args.game, "--layout-tool", args.layout_tool, "--shots", args.shots,
             "--workdir", workdir], env=env).returncode
    finally:
        if os.environ.get("TARVOLINE_KEEP_ORCA_LOG"):
            log("kept " + workdir)
        else:
            shutil.rmtree(workdir, ignore_errors=True)
    sys.exit(status)


if __name__ == "__main__":
    try:
        main()
    except (CheckError, GameError) as e:
        print("FAILED: %s" % e, file=sys.stderr, flush=True)
        sys.exit(1)
