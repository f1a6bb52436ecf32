#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
"""What a screen reader hears when a round ends, heard the way it hears it.

    dbus-run-session -- announce_check.py --game BINARY --layout-tool LAYOUT_DUMP
                                          --shots DIR

Runs on the private session bus of dbus-run-session. Starts the
accessibility bus on it, says that a screen reader is running (as a screen
reader does, through org.a11y.Status), and starts an event listener in a
process of its own, which writes down every event it hears with the role and
the name of its source, asked at once, as a screen reader asks them. The game
runs on Xvfb, played with the real mouse (the acceptance harness): a wrong
throw must be heard as an alert becoming showing with the failure bubble's
words, then a won game (New attempt heard saying what it did) as one with
the success bubble's words. Before them,
a box is moved by the accessible press action of the board's items alone,
as a screen reader or voice control moves it. While a bubble
shows, the window's children as a screen reader walks them are all named and
none is decorative.
"""

import argparse
import importlib.util
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "acceptance"))
from harness import GameError, Session, log  # noqa: E402

FAILURE = "لقد وضعت العلبة المطلوبة في المهملات، حاول مرة أخرى"
SUCCESS = "أحسنت، ممتاز"
NEW_ATTEMPT = "محاولة جديدة"

# What the listener listens to: what a screen reader follows to learn what
# appears, changes and takes the focus.
EVENTS = ("object:state-changed:showing", "object:property-change:accessible-name",
          "object:state-changed:focused", "window:activate", "window:create")

# Roles that carry nothing a player needs to hear: an object of these roles
# among the window's children is decoration that leaked into the tree.
# (The drop zones are groupings, which AT-SPI calls panels.)
DECORATIVE = ("filler", "unknown", "invalid", "redundant object", "separator")

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class CheckError(AssertionError):
    pass


def expect(condition, message):
    if not condition:
        raise CheckError(message)


# ---- the listener, in a process of its own -------------------------------------------


def listen(path):
    import pyatspi
    from gi.repository import Atspi

    out = open(path, "w", encoding="utf-8", buffering=1)

    def heard(event):
        record = {"type": event.type, "detail1": event.detail1}
        try:
            record["role"] = Atspi.role_get_name(event.source.getRole())
            record["name"] = event.source.name or ""
        except Exception as fault:  # the source may be gone already
            record["error"] = str(fault)
        out.write(json.dumps(record, ensure_ascii=False) + "\n")

    pyatspi.Registry.registerEventListener(heard, *EVENTS)
    out.write(json.dumps({"type": "ready"}) + "\n")
    pyatspi.Registry.start()


class Listener:
    """The listener's process and what it has written down so far."""

    def __init__(self, workdir):
        self.path = os.path.join(workdir, "heard.jsonl")
        open(self.path, "w").close()
        self.proc = subprocess.Popen([sys.executable, os.path.abspath(__file__),
                                      "--listen", self.path])
        self.wait_for("the listener to register", lambda e: e["type"] == "ready", timeout=30)

    def events(self):
        with open(self.path, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.endswith("\n")]

    def mark(self):
        return len(self.events())

    def wait_for(self, what, predicate, since=0, timeout=15.0):
        deadline = time.monotonic() + timeout
        while True:
            found = [e for e in self.events()[since:] if predicate(e)]
            if found:
                return found[0]
            if self.proc.poll() is not None:
                raise CheckError("the listener ended (status %d) while waiting for %s"
                                 % (self.proc.returncode, what))
            if time.monotonic() > deadline:
                tail = self.events()[since:][-15:]
                raise CheckError("the listener did not hear %s; last heard:\n  %s"
                                 % (what, "\n  ".join(json.dumps(e, ensure_ascii=False)
                                                      for e in tail)))
            time.sleep(0.1)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(timeout=10)


def alert_showing(name, shown=1):
    return lambda e: (e["type"] == "object:state-changed:showing" and e["detail1"] == shown
                      and e.get("role") == "alert" and (name is None or e.get("name") == name))


def focused(name=None):
    return lambda e: (e["type"] == "object:state-changed:focused" and e["detail1"] == 1
                      and (name is None or e.get("name") == name))


def expect_heard_last(listener, since, alert, what):
    """Nothing takes the focus after a bubble's words are heard: a screen
    reader speaking the new focus would cut them off."""
    events = listener.events()
    later = [e for e in events[events.index(alert, since):] if focused()(e)]
    if later:
        raise CheckError("the focus moved to %r after %s was heard"
                         % (later[0].get("name"), what))


def report_order(listener, since):
    """Logs what the listener heard around an announcement, in order."""
    for e in listener.events()[since:]:
        if e["type"] != "ready":
            log("  heard %s %s %s %r" % (e["type"], e.get("detail1"), e.get("role"),
                                         e.get("name")))


# ---- the accessibility bus -------------------------------------------------------------


def start_accessibility_bus(env):
    """The bus launcher on the session bus, told that a screen reader runs."""
    launcher = subprocess.Popen([LAUNCHER, "--launch-immediately"], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # Waits for this launcher to own the bus's name, so that no other copy is
    # started by activation, with the session bus's environment.
    waited = subprocess.run(["gdbus", "wait", "--session", "--timeout", "30", "org.a11y.Bus"],
                            env=env, capture_output=True, text=True)
    if waited.returncode != 0 or launcher.poll() is not None:
        raise CheckError("the accessibility bus did not start: %s" % waited.stderr.strip())
    for prop in ("IsEnabled", "ScreenReaderEnabled"):
        subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus",
                        "--object-path", "/org/a11y/bus",
                        "--method", "org.freedesktop.DBus.Properties.Set",
                        "org.a11y.Status", prop, "<true>"],
                       env=env, check=True, capture_output=True)
    return launcher


# ---- the tree, walked as a screen reader walks it --------------------------------------


def window_children():
    import pyatspi
    from gi.repository import Atspi

    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for window in app:
            if window is not None and window.name == "Tarvoline":
                return [(Atspi.role_get_name(c.getRole()), c.name or "",
                         c.getState().contains(pyatspi.STATE_SHOWING)) for c in window]
    raise CheckError("no application on the accessibility bus has a window named Tarvoline")


def check_tree(message, other):
    children = window_children()
    expect(children, "the window has no accessible children")
    for role, name, showing in children:
        expect(name.strip(), "a %s among the window's children has no name" % role)
        expect(role not in DECORATIVE, "a decorative %s (%r) is among the window's children"
               % (role, name))
        expect(showing, "the window's child %s %r is not showing" % (role, name))
    alerts = [(role, name) for role, name, _ in children if role == "alert"]
    expect(alerts == [("alert", message)], "the window's alerts are %r, not the one bubble %r"
           % (alerts, message))
    expect(all(name != other for _, name, _ in children), "the other bubble is in the tree")
    log("the window's %d children are named, none decorative; the alert says %s"
        % (len(children), message))


# ---- the rounds ---------------------------------------------------------------------------


class HeardSession(Session):
    """The acceptance harness's game on Xvfb, on the session bus of this run."""

    def _start_x(self):
        super()._start_x()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = os.environ["DBUS_SESSION_BUS_ADDRESS"]


def wrong_throw(s, listener):
    """A box of the tray thrown away before any weighing."""
    since = listener.mark()
    board = s.read_board()
    s.move_box(board, s.top_box(board, "tray"), "trash")
    s.wait_for("the failure bubble", lambda b: b.failure and not b.success)
    s.save("failure")
    heard = listener.wait_for("the failure bubble's words from an alert that became showing",
                              alert_showing(FAILURE), since)
    # The weighing buttons went grey: the focus went on to New attempt.
    listener.wait_for("the focus moving to New attempt", focused(NEW_ATTEMPT), since)
    expect_heard_last(listener, since, heard, "the failure")
    report_order(listener, since)
    check_tree(FAILURE, SUCCESS)


def won_game(s, listener):
    """New attempt, then a game won by the book, as the acceptance test plays it."""
    import scenarios

    since = listener.mark()
    scenarios.textbook_game(s)
    listener.wait_for("the failure bubble going away", alert_showing(None, 0), since)
    # New attempt says what it did, as the page says it.
    listener.wait_for("New attempt's words",
                      notified("محاولة جديدة: العلب في صينية العلب، فيها ٩ علب"), since)
    heard = listener.wait_for("the success bubble's words from an alert that became showing",
                              alert_showing(SUCCESS), since)
    expect(not [e for e in listener.events()[since:] if alert_showing(FAILURE)(e)],
           "the failure bubble was announced during a won game")
    expect_heard_last(listener, since, heard, "the success")
    report_order(listener, max(since, listener.events().index(heard, since) - 3))
    check_tree(SUCCESS, FAILURE)


def board_item(prefix):
    """The first of the board's items whose name starts with prefix, found
    the way a screen reader or voice control finds it: in the window's tree."""
    import pyatspi

    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        for window in (app or []):
            if window is None or window.name != "Tarvoline":
                continue
            for child in window:
                if child is not None and child.name == "لوحة اللعب":
                    for item in child:
                        if item is not None and (item.name or "").startswith(prefix):
                            return item
                    names = [item.name for item in child if item is not None]
                    raise CheckError("the board has no item %r among %r" % (prefix, names))
    raise CheckError("no board («لوحة اللعب») among the window's children")


def press_item(prefix):
    """Calls the item's own action, as a screen reader's activation or
    voice control's "click" calls it."""
    item = board_item(prefix)
    action = item.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    expect(names, "the item %r offers no action" % item.name)
    log("pressing %r (actions %r)" % (item.name, names))
    action.doAction(0)


def notified(prefix):
    return lambda e: (e["type"] == "object:state-changed:showing" and e["detail1"] == 1
                      and e.get("role") == "notification"
                      and (e.get("name") or "").startswith(prefix))


def moved_by_actions(s, listener):
    """A box and then the left pan pressed through the accessibility bus:
    the box is lifted, then lies on the pan, and both steps are heard."""
    since = listener.mark()
    board = s.read_board()
    press_item("علبة في صينية العلب")
    listener.wait_for("the lift", notified("رفعت العلبة من صينية العلب"), since)
    # (The ring drawn round the lifted box hides the edges the screen's
    # reading of the pile looks for: the board is read after the drop.)
    s.settle()
    s.save("lifted-by-action")
    press_item("الكفة اليسرى")
    listener.wait_for("the drop", notified("وضعت العلبة في الكفة اليسرى"), since)
    board = s.wait_for("the lowest tray box on the left pan",
                       lambda b: b.counts(s.layout)["leftPan"] == 1
                       and b.counts(s.layout)["tray"] == 8 and 1 not in b.shown)
    s.save("moved-by-actions")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--listen", help=argparse.SUPPRESS)
    parser.add_argument("--game")
    parser.add_argument("--layout-tool")
    parser.add_argument("--shots")
    args = parser.parse_args()
    if args.listen:
        listen(args.listen)
        return
    if not args.game or not args.layout_tool or not args.shots:
        parser.error("--game, --layout-tool and --shots are needed")

    # Looked for, not imported: importing it would reach for the
    # accessibility bus before this run has started it.
    if importlib.util.find_spec("pyatspi") is None:
        print("SKIPPED: python3-pyatspi is not installed", flush=True)
        sys.exit(77)
    if not os.access(LAUNCHER, os.X_OK):
        print("SKIPPED: at-spi2-core is not installed (no %s)" % LAUNCHER, flush=True)
        sys.exit(77)
    bus = os.environ.get("DBUS_SESSION_BUS_ADDRESS", "")
    expect(bus and bus != "disabled:", "no session bus: run this under dbus-run-session")

    workdir = tempfile.mkdtemp(prefix="tarvoline-atspi-")
    os.chmod(workdir, 0o700)
    # The accessibility bus's socket goes to a runtime directory of our own,
    # its settings stay in memory.
    os.environ["XDG_RUNTIME_DIR"] = workdir
    os.environ["GSETTINGS_BACKEND"] = "memory"
    launcher = listener = None
    try:
        launcher = start_accessibility_bus(dict(os.environ))
        listener = Listener(workdir)
        with HeardSession("announce", args.game, args.layout_tool, args.shots) as s:
            moved_by_actions(s, listener)
            wrong_throw(s, listener)
            won_game(s, listener)
            s.click_button("Command5")
            expect(s.wait_exit(30) == 0, "Exit did not end the game cleanly")
    finally:
        if listener is not None:
            listener.stop()
        if launcher is not None and launcher.poll() is None:
            launcher.terminate()
            launcher.wait(timeout=10)
        shutil.rmtree(workdir, ignore_errors=True)
    log("announcements: passed")


if __name__ == "__main__":
    try:
        main()
    except (CheckError, GameError) as e:
        print("FAILED: %s" % e, file=sys.stderr, flush=True)
        sys.exit(1)
