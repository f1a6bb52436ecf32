# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
"""Acceptance scenarios: the real game on Xvfb, a real mouse, eyes on pixels.

    scenarios.py NAME --game BINARY --layout-tool LAYOUT_DUMP --shots DIR
                 [--wrapper "valgrind ..."]

Each scenario is one CTest test. Screenshots of every step go to DIR.
"""

import argparse
import os
import shlex
import sys
import time

from harness import ZONE_DROP, GameError, Session, log, seeded_rng

TRAY = list(range(1, 10))


def expect(condition, message):
    if not condition:
        raise GameError(message)


def expect_opening(s, board, what):
    expect(board.shown == frozenset(TRAY),
           "%s: the nine boxes should stand in the tray and nowhere else, shown: %s"
           % (what, sorted(board.shown)))
    expect(not board.failure and not board.success, "%s: a result bubble shows" % what)
    expect(all(v is None for v in board.shifts.values()), "%s: pan boxes shown" % what)
    expect(board.scale == "level", "%s: the scale is not level" % what)
    expect(board.enabled == {"Command1": True, "Command2": False},
           "%s: only the first weighing button should look enabled: %r" % (what, board.enabled))


def pan_verdict(board):
    """Which way the scale went, as the picture shows it; reading the board
    has already checked that the pan boxes rest on the pictured pans."""
    expect(all(v is not None for v in board.shifts.values()), "both pans should hold boxes")
    return board.scale


# ---- a. start-up ------------------------------------------------------------------


def startup(s):
    board = s.read_board()
    s.save("opening")
    expect_opening(s, board, "at start-up")


# ---- b. a full textbook game -----------------------------------------------------


def candidate_zone(verdict):
    # The lighter box rises: under a left-down scale it is on the right pan.
    return {"left-down": "rightPan", "right-down": "leftPan", "level": "off"}[verdict]


def zone_box(s, board, zone):
    if zone == "off":
        return s.top_box(board, "tray") or s.top_box(board, "answer")
    return s.top_box(board, zone)


def weighed(s, buttons):
    """Waits until the buttons show that the weighing ran, then until two
    looks at the screen agree."""
    s.wait_for("the weighing", lambda b: b.enabled == buttons)
    board = None
    for _ in range(20):
        s.settle()
        again = s.read_board()
        if again == board:
            return board
        board = again
    raise GameError("the screen keeps changing after the weighing")


def textbook_game(s, move=None):
    """New attempt, then a game won by the book; each box moved by a drag,
    or by `move` (clicks)."""
    move = move or s.move_box
    rng = seeded_rng("textbook game")
    s.click_button("Command3")
    s.settle()
    board = s.read_board()
    expect_opening(s, board, "after New attempt")

    for zone in ("leftPan", "rightPan", "leftPan", "rightPan", "leftPan", "rightPan"):
        board = move(board, s.top_box(board, "tray"), zone)
    c = board.counts(s.layout)
    expect((c["leftPan"], c["rightPan"], c["tray"]) == (3, 3, 3), "3 v 3 not set up: %r" % c)
    s.save("three-against-three")

    delay = rng.uniform(0, 15)
    log("waiting %.1f s before the first weighing" % delay)
    time.sleep(delay)
    s.click_button("Command1")
    board = weighed(s, {"Command1": False, "Command2": True})
    first = pan_verdict(board)
    log("first weighing: %s" % first)
    s.save("first-weighing-" + first)

    keep = candidate_zone(first)
    for zone in ("off", "rightPan", "leftPan"):
        if zone == keep:
            continue
        while zone_box(s, board, zone) is not None:
            board = move(board, zone_box(s, board, zone), "trash")
            expect(not board.failure, "throwing a cleared box showed the failure bubble")
    expect(len(board.in_zone(s.layout, "trash")) == 6, "six boxes should be in the trash")
    s.save("six-thrown")

    # One candidate on each pan, the third off the scale.
    if keep == "off":
        board = move(board, zone_box(s, board, "off"), "leftPan")
        board = move(board, zone_box(s, board, "off"), "rightPan")
    else:
        other = "rightPan" if keep == "leftPan" else "leftPan"
        board = move(board, s.top_box(board, keep), other)
        board = move(board, s.top_box(board, keep), "answer")
    c = board.counts(s.layout)
    expect((c["leftPan"], c["rightPan"], c["tray"] + c["answer"]) == (1, 1, 1),
           "1 v 1 not set up: %r" % c)
    s.save("one-against-one")

    delay = rng.uniform(0, 15)
    log("waiting %.1f s before the second weighing" % delay)
    time.sleep(delay)
    before = board
    s.click_button("Command2")
    board = weighed(s, {"Command1": False, "Command2": False})
    second = pan_verdict(board)
    log("second weighing: %s (the pans stood %r before)" % (second, before.shifts))
    s.save("second-weighing-" + second)

    keep = candidate_zone(second)
    for zone in ("off", "rightPan", "leftPan"):
        if zone != keep and zone_box(s, board, zone) is not None:
            board = move(board, zone_box(s, board, zone), "trash")
            expect(not board.failure, "throwing a cleared box showed the failure bubble")
    if not board.in_zone(s.layout, "answer"):
        board = move(board, zone_box(s, board, keep), "answer")
    board = s.wait_for("the success bubble", lambda b: b.success)
    expect(not board.failure, "the failure bubble shows beside the success bubble")
    c = board.counts(s.layout)
    expect(c["answer"] == 1 and c["trash"] == 8, "the board is not complete: %r" % c)
    s.save("success")


# ---- c. a wrong throw ---------------------------------------------------------------


def wrong_throw(s, move=None):
    """A box thrown away before any weighing; each box moved by a drag, or
    by `move` (clicks)."""
    by_clicks = move is not None
    move = move or s.move_box
    board = s.read_board()
    board = move(board, s.top_box(board, "tray"), "answer")
    s.save("answer-placed")
    board = move(board, s.top_box(board, "tray"), "trash")
    board = s.wait_for("the failure bubble", lambda b: b.failure)
    expect(not board.success, "the success bubble shows after a wrong throw")
    expect(not any(board.enabled.values()), "a weighing button still looks enabled: %r"
           % board.enabled)
    s.save("failure")

    # The tray is frozen: its boxes cannot be taken any more.
    frozen = board
    attempt = s.tap if by_clicks else s.drag
    for zone in ("leftPan", "rightPan", "trash", "answer"):
        attempt(s.box_point(s.top_box(frozen, "tray")), s.free_point(ZONE_DROP[zone]))
    attempt(s.box_point(min(frozen.in_zone(s.layout, "tray"))), s.free_point("Image4"))
    s.settle()
    board = s.read_board()
    expect(board == frozen, "a tray box moved after the failure: %r" % board)
    s.save("tray-frozen")

    # The answer-slot box still can.
    board = move(board, 0, "leftPan")
    expect(board.failure, "the failure bubble went away")
    s.save("answer-box-moved")

    s.click_button("Command3")
    board = s.wait_for("nine boxes back in the tray", lambda b: b.shown == frozenset(TRAY))
    expect_opening(s, board, "after New attempt")
    s.save("new-attempt")


def clicks_textbook_game(s):
    textbook_game(s, move=s.click_box)


def clicks_wrong_throw(s):
    wrong_throw(s, move=s.click_box)


def click_then_drag(s):
    """A click lifts the top tray box; a drag of another box then moves
    that one, and the lifted box goes back where it was."""
    board = s.read_board()
    top = s.top_box(board, "tray")
    s.click(s.box_point(top))
    s.settle()
    s.save("lifted")
    lowest = min(board.in_zone(s.layout, "tray"))
    board = s.move_box(board, lowest, "rightPan")
    expect(top in board.shown, "the lifted box left the tray: %r" % board)
    c = board.counts(s.layout)
    expect((c["rightPan"], c["tray"]) == (1, 8), "the drag did not move one box: %r" % c)
    # Nothing is lifted any more: a click on the left pan moves nothing.
    s.click(s.free_point("Image4"))
    s.settle()
    expect(s.read_board() == board, "a click on the left pan moved a box after the drag")
    s.save("dragged")


# ---- d. Exit ------------------------------------------------------------------------


def exit_button(s):
    board = s.read_board()
    s.move_box(board, s.top_box(board, "tray"), "leftPan")
    s.click_button("Command5")
    status = s.wait_exit(30)
    expect(status == 0, "Exit ended the game with status %d" % status)


# ---- e. drops that reach no drop zone -------------------------------------------------


def drops_elsewhere(s):
    board = s.read_board()
    board = s.move_box(board, s.top_box(board, "tray"), "answer")
    board = s.move_box(board, s.top_box(board, "tray"), "leftPan")
    board = s.move_box(board, s.top_box(board, "tray"), "rightPan")
    s.settle()
    reference = s.grab()
    expected = s.read_board(reference)
    s.save("before", reference)

    top = s.top_box(expected, "tray")
    targets = {
        "a tray box": s.box_point(min(expected.in_zone(s.layout, "tray"))),
        "the answer-slot box": s.box_point(0),
        "a left-pan box": s.box_point(s.top_box(expected, "leftPan")),
        "a right-pan box": s.box_point(s.top_box(expected, "rightPan")),
        "the tray frame": s.free_point("Image6"),
        "the scale": s.center("Image1"),
    }
    for what, point in targets.items():
        s.drag(s.box_point(top), point)
        s.settle()
        image = s.grab()
        board = s.read_board(image)
        expect(board == expected, "a drop on %s changed the board: %r" % (what, board))
        expect(list(image.getdata()) == list(reference.getdata()),
               "a drop on %s changed the window's pixels" % what)
    s.save("after")


# ---- e2. the pointer tells what the mouse would do ----------------------------------


def pointer_shapes(s):
    """The cursor on the screen, read back from the X server, says before a
    press whether it takes a box, and during a drag whether the release
    drops it there."""
    from pointer import Pointer

    pointer = Pointer(s.display)
    try:
        def shape_at(point, wanted):
            """The pointer's shape once the game has seen the move: the
            wanted one as soon as it shows, else the one after 2 s."""
            x, y = s.screen(point)
            s.xdo("mousemove", x, y)
            deadline = time.monotonic() + 2
            shape = pointer.shape()
            while shape != wanted and time.monotonic() < deadline:
                time.sleep(0.05)
                shape = pointer.shape()
            return shape

        board = s.read_board()
        top = s.top_box(board, "tray")
        hovers = [
            ("a tray box", s.box_point(top), "open hand"),
            ("the scale", s.center("Image1"), "arrow"),
            ("the lowest tray box", s.box_point(min(board.in_zone(s.layout, "tray"))),
             "open hand"),
            ("the bare window", (4, s.height - 4), "arrow"),
        ]
        for what, point, wanted in hovers:
            got = shape_at(point, wanted)
            expect(got == wanted, "over %s the pointer is %r, not %r" % (what, got, wanted))

        x, y = s.screen(s.box_point(top))
        s.xdo("mousemove", x, y, "sleep", 0.05, "mousedown", 1, "sleep", 0.1)
        during = [
            ("the left pan", s.free_point("Image4"), "closed hand"),
            ("the tray frame", s.free_point("Image6"), "forbidden"),
            ("another tray box", s.box_point(min(board.in_zone(s.layout, "tray"))), "forbidden"),
            ("the trash", s.free_point("Image8"), "closed hand"),
            ("the first weighing button", s.center("Command1"), "forbidden"),
            ("the answer slot", s.free_point("Image9"), "closed hand"),
        ]
        for what, point, wanted in during:
            got = shape_at(point, wanted)
            expect(got == wanted, "dragging over %s the pointer is %r, not %r"
                   % (what, got, wanted))
        s.save("dragging-over-the-answer-slot")
        s.xdo("mouseup", 1)
        board = s.wait_for("the box in the answer slot", lambda b: 0 in b.shown)

        # A throw before any weighing loses: the tray's boxes stay put now.
        board = s.move_box(board, s.top_box(board, "tray"), "trash")
        board = s.wait_for("the failure bubble", lambda b: b.failure)
        got = shape_at(s.box_point(s.top_box(board, "tray")), "forbidden")
        expect(got == "forbidden", "over a tray box of the locked board the pointer is %r" % got)
        got = shape_at(s.box_point(0), "open hand")
        expect(got == "open hand", "over the answer box of the locked board the pointer is %r"
               % got)
    finally:
        pointer.close()


# ---- f. a careless hand ----------------------------------------------------------------


def random_mouse(s, drags=1000):
    rng = seeded_rng("random mouse")
    exit_rect = s.rect("Command5")
    buttons = [s.rect(n) for n in ("Command1", "Command2", "Command3")]

    def avoid_exit(p):
        x, y, w, h = exit_rect
        return not (x - 3 <= p[0] < x + w + 3 and y - 3 <= p[1] < y + h + 3)

    def anywhere():
        while True:
            p = (rng.randrange(s.width), rng.randrange(s.height))
            if avoid_exit(p):
                return p

    def on_a_box():
        slot = rng.randrange(29)
        x, y, w, h = s.slot_rect(slot, rng.choice((0, 150, -150)) if 10 <= slot <= 19 else 0)
        return (x + rng.randrange(w), y + rng.randrange(h))

    def on_a_zone():
        x, y, w, h = s.rect(rng.choice(("Image4", "Image5", "Image8", "Image9")))
        return (x + rng.randrange(w), y + rng.randrange(h))

    def on_a_button():
        x, y, w, h = rng.choice(buttons)
        return (x + rng.randrange(w), y + rng.randrange(h))

    actions = 0
    start = time.monotonic()
    batch = []
    while actions < drags:
        kind = rng.random()
        if kind < 0.12:
            p = on_a_button() if rng.random() < 0.8 else anywhere()
            x, y = s.screen(p)
            batch += ["mousemove", x, y, "click", rng.choice((1, 1, 1, 3))]
        else:
            a = on_a_box() if rng.random() < 0.7 else anywhere()
            b = on_a_zone() if rng.random() < 0.6 else anywhere()
            if not (avoid_exit(a) and avoid_exit(b)):
                continue
            button = rng.choice((1, 1, 1, 1, 2, 3))
            ax, ay = s.screen(a)
            bx, by = s.screen(b)
            batch += ["mousemove", ax, ay, "mousedown", button]
            for i in range(1, rng.randrange(1, 5) + 1):
                batch += ["mousemove", ax + (bx - ax) * i // 4, ay + (by - ay) * i // 4]
            batch += ["mousemove", bx, by, "mouseup", button]
        batch += ["sleep", 0.005]
        actions += 1
        if len(batch) > 400 or actions % 100 == 0:
            s.xdo(*batch)
            batch = []
            expect(s.alive(), "the game died after %d actions" % actions)
        if actions % 100 == 0:
            # Whatever happened, a player still sees nine boxes, each in
            # its place, the pan boxes resting on the pictured pans.
            s.wait_for("nine boxes on the screen", lambda b: len(b.shown) == 9)
        if actions % 250 == 0:
            s.save("random-%d" % actions)
    log("%d drags and clicks in %.1f s" % (actions, time.monotonic() - start))
    s.settle()
    expect(s.alive(), "the game died")

    s.click_button("Command3")
    board = s.wait_for("nine boxes back in the tray", lambda b: b.shown == frozenset(TRAY))
    expect_opening(s, board, "after the careless hand and New attempt")
    s.save("new-attempt")


# ---- g. the keyboard alone ----------------------------------------------------------------


def keyboard_textbook_game(s, player=None):
    """A game won by the book with keys only: the ring and the see-through
    box seen at every step (and, with a listener, every step heard)."""
    from keyboard import SUCCESS, KeyboardPlayer

    player = player or KeyboardPlayer(s)
    board = s.read_board()
    expect_opening(s, board, "before the keyboard game")
    # Shift+Tab from the first weighing button: the board comes after the
    # buttons, so one step back reaches it.
    player.to_board("shift+Tab")
    s.save("keyboard-ring-on-the-first-box")

    # Round every zone and back, the see-through box seen over each.
    board = player.tour(board, "tray", shots=lambda stop: s.save("keyboard-lifted-over-" + stop))
    for zone in ("leftPan", "rightPan", "leftPan", "rightPan", "leftPan", "rightPan"):
        board = player.carry(board, "tray", zone)
    c = board.counts(s.layout)
    expect((c["leftPan"], c["rightPan"], c["tray"]) == (3, 3, 3), "3 v 3 not set up: %r" % c)

    player.leave_board_to("Command1")
    board = player.weigh("Command1", {"Command1": False, "Command2": True})
    keep = candidate_zone(pan_verdict(board))
    s.save("keyboard-first-weighing-" + board.scale)

    def off(b):
        return "tray" if b.in_zone(s.layout, "tray") else "answer"

    # The focus went on to the second weighing button; the board is one step
    # back from it.
    player.to_board("shift+Tab")
    for zone in ("off", "rightPan", "leftPan"):
        if zone == keep:
            continue
        while zone_box(s, board, zone) is not None:
            board = player.carry(board, off(board) if zone == "off" else zone, "trash")
            expect(not board.failure, "throwing a cleared box showed the failure bubble")
    expect(len(board.in_zone(s.layout, "trash")) == 6, "six boxes should be in the trash")

    if keep == "off":
        board = player.carry(board, "tray", "leftPan")
        board = player.carry(board, "tray", "rightPan")
    else:
        other = "rightPan" if keep == "leftPan" else "leftPan"
        board = player.carry(board, keep, other)
        board = player.carry(board, keep, "answer")
    c = board.counts(s.layout)
    expect((c["leftPan"], c["rightPan"], c["tray"] + c["answer"]) == (1, 1, 1),
           "1 v 1 not set up: %r" % c)

    player.leave_board_to("Command2")
    board = player.weigh("Command2", {"Command1": False, "Command2": False})
    keep = candidate_zone(pan_verdict(board))
    s.save("keyboard-second-weighing-" + board.scale)

    # The focus went on to New attempt; the board is one step back from it.
    player.to_board("shift+Tab")
    throws = [z for z in ("off", "rightPan", "leftPan")
              if z != keep and zone_box(s, board, z) is not None]
    # The candidate ends in the answer slot unless it lies there already.
    last = not (board.in_zone(s.layout, "answer") and keep == "off")
    for i, zone in enumerate(throws):
        final = not last and i == len(throws) - 1
        board = player.carry(board, off(board) if zone == "off" else zone, "trash",
                             outcome=SUCCESS if final else None)
    if last:
        board = player.carry(board, "tray" if keep == "off" else keep, "answer", outcome=SUCCESS)
    board = s.wait_for("the success bubble", lambda b: b.success)
    expect(not board.failure, "the failure bubble shows beside the success bubble")
    c = board.counts(s.layout)
    expect(c["answer"] == 1 and c["trash"] == 8, "the board is not complete: %r" % c)
    s.save("keyboard-success")
    return player


def keyboard_wrong_throw(s, player=None):
    """With keys only: a box in the answer slot, a second one that cannot go
    there and is put back with Escape, then a throw before any weighing: the
    failure bubble, the tray frozen, and New attempt by keyboard."""
    from keyboard import FAILURE, KeyboardPlayer

    player = player or KeyboardPlayer(s)
    board = s.read_board()
    if board.shown != frozenset(TRAY):
        # After a game: New attempt is the first button the board's Tab reaches.
        player.leave_board_to("Command3")
        s.xdo("key", "--clearmodifiers", "space")
        board = s.wait_for("nine boxes back in the tray", lambda b: b.shown == frozenset(TRAY))
        player.key("Tab", "خروج")
        player.to_board("Tab")
    else:
        player.to_board("shift+Tab")
    expect_opening(s, board, "before the keyboard's wrong throw")
    board = player.carry(board, "tray", "answer")
    board = player.cannot_drop(board, "tray", "answer")
    board = player.carry(board, "tray", "trash", outcome=FAILURE)
    board = s.wait_for("the failure bubble", lambda b: b.failure)
    expect(not any(board.enabled.values()), "a weighing button still looks enabled: %r"
           % board.enabled)
    s.save("keyboard-failure")
    # The tray is frozen: the ring finds the answer-slot box only.
    player.key("Home", "علبة في مكان العلبة الناقصة", shows=player.ring_on_slot(board, 0),
               what="the ring on the answer-slot box of the locked board")
    player.key("Left", shows=player.ring_on_slot(board, 0), what="the ring staying put")
    s.settle()
    expect(s.read_board() == board, "a key moved a box of the locked board")
    player.leave_board_to("Command3")
    s.xdo("key", "--clearmodifiers", "space")
    board = s.wait_for("nine boxes back in the tray", lambda b: b.shown == frozenset(TRAY))
    expect_opening(s, board, "after New attempt by keyboard")
    return player


# ---- memory check: a short game, then Exit ------------------------------------------------


def short_game_then_exit(s):
    board = s.read_board()
    expect_opening(s, board, "at start-up")
    for zone in ("leftPan", "rightPan", "leftPan", "rightPan", "leftPan", "rightPan"):
        board = s.move_box(board, s.top_box(board, "tray"), zone)
    s.click_button("Command1")
    board = weighed(s, {"Command1": False, "Command2": True})
    keep = candidate_zone(pan_verdict(board))
    throw = "leftPan" if keep != "leftPan" else "rightPan"
    board = s.move_box(board, s.top_box(board, throw), "trash")
    # A wrong throw: a candidate.
    board = s.move_box(board, zone_box(s, board, keep), "trash")
    s.wait_for("the failure bubble", lambda b: b.failure, timeout=30)
    s.click_button("Command3")
    s.wait_for("nine boxes back in the tray", lambda b: b.shown == frozenset(TRAY), timeout=30)
    s.click_button("Command5")
    status = s.wait_exit(120)
    report = os.path.join(s.shots, "valgrind-%d.log" % s.proc.pid)
    if os.path.exists(report):
        with open(report) as f:
            for line in f:
                if "lost:" in line or "ERROR SUMMARY" in line or "reachable:" in line:
                    log(line.rstrip())
        log("full report: " + report)
    expect(status == 0, "the game, or the memory check, ended with status %d" % status)


SCENARIOS = {
    "startup": startup,
    "textbook_game": textbook_game,
    "wrong_throw": wrong_throw,
    "exit": exit_button,
    "drops_elsewhere": drops_elsewhere,
    "pointer_shapes": pointer_shapes,
    "random_mouse": random_mouse,
    "short_game_then_exit": short_game_then_exit,
    "keyboard_textbook_game": keyboard_textbook_game,
    "keyboard_wrong_throw": keyboard_wrong_throw,
    "clicks_textbook_game": clicks_textbook_game,
    "clicks_wrong_throw": clicks_wrong_throw,
    "click_then_drag": click_then_drag,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    parser.add_argument("--game", required=True)
    parser.add_argument("--layout-tool", required=True)
    parser.add_argument("--shots", required=True)
    parser.add_argument("--wrapper", default="")
    parser.add_argument("--startup-timeout", type=float, default=60)
    args = parser.parse_args()
    with Session(args.scenario, args.game, args.layout_tool, args.shots,
                 shlex.split(args.wrapper), args.startup_timeout) as s:
        SCENARIOS[args.scenario](s)
    log("%s: passed" % args.scenario)


if __name__ == "__main__":
    try:
        main()
    except GameError as e:
        print("FAILED: %s" % e, file=sys.stderr, flush=True)
        sys.exit(1)
