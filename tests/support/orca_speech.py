#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
"""The real screen reader for the tests that listen to the game: Orca 43
with speech-dispatcher and espeak-ng, everything private to one run.

A private world (a HOME and XDG folders in a temporary folder, settings in
memory), the Arabic locale compiled into that folder (no root needed),
speech-dispatcher on a private socket whose "sound card" is ALSA's file
plugin on the null device, and Orca, whose debug file is opened line by line
through this very file run as a program (Orca 43 never flushes it), so that
a test reads each SPEECH OUTPUT line as Orca says it. Used by the desktop
window's Orca test and by the web page's.
"""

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


def run_in_private_session(script, argv, needs, prefix):
    """Runs `script` again with `argv` and --workdir, inside a session bus of
    its own and a private world in a new temporary folder; returns its exit
    status. A tool that is missing skips the test (77). The folder goes with
    the run unless TARVOLINE_KEEP_ORCA_LOG is set."""
    for need in ("/usr/bin/speech-dispatcher", "/usr/bin/dbus-run-session") + tuple(needs):
        if not os.access(need, os.X_OK):
            print("SKIPPED: %s is not installed (bash scripts/deps.sh installs it)" % need,
                  flush=True)
            sys.exit(77)
    workdir = tempfile.mkdtemp(prefix=prefix)
    try:
        return subprocess.run(
            ["dbus-run-session", "--", "/usr/bin/python3", os.path.abspath(script)] + argv
            + ["--workdir", workdir], env=private_environment(workdir)).returncode
    finally:
        if os.environ.get("TARVOLINE_KEEP_ORCA_LOG"):
            print("kept " + workdir, flush=True)
        else:
            shutil.rmtree(workdir, ignore_errors=True)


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
        self.read_to = 0
        self.said = []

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

    def start_orca(self, display, locpath, locale=LOCALE):
        """Orca with its own words in a locale (Arabic unless told), on X
        display `display`; locpath holds the compiled Arabic locale."""
        env = dict(self.env, DISPLAY=display, LANG=locale, LANGUAGE=locale.split("_")[0],
                   LC_ALL=locale, LOCPATH=locpath)
        command = ["/usr/bin/python3", os.path.abspath(__file__), "--debug-file",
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

    def log_size(self):
        try:
            return os.path.getsize(self.log_path)
        except OSError:
            return 0

    def spoken(self):
        """Every utterance so far, in order. The log is read on from where
        the last call left it, whole lines only: it grows long."""
        try:
            with open(self.log_path, "rb") as f:
                f.seek(self.read_to)
                chunk = f.read()
        except OSError:
            return list(self.said)
        end = chunk.rfind(b"\n") + 1
        self.read_to += end
        self.said += re.findall(r"SPEECH OUTPUT: '(.*)' ?\{'established",
                                chunk[:end].decode("utf-8", errors="replace"))
        return list(self.said)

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


if __name__ == "__main__":
    run_orca_line_buffered(sys.argv[1:])
