# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
"""Playing the game with the keyboard alone, as a player who uses no mouse:
xdotool keys sent to the game's window, the pointer never moved.

The keys: Tab and Shift+Tab go round the buttons and the board; on the board
Home puts the ring on the first box (the top of the rightmost pile), the left
and right arrows go from pile to pile, up and down within a pile, Space lifts
the box; then the down arrow (or Tab) carries it over the left pan, the right
pan, the answer slot, the trash and back to its place, Space drops it there
and Escape puts it back.

A player with eyes follows the ring and the see-through box on the screen; a
player with a screen reader hears each step. KeyboardPlayer does both: after
each key it waits for what the step must show (the ring around the box or
zone it went to) and, when given a listener, for the words the step must be
heard with.
"""

import time

from harness import GameError, log

# The ring: a light line next to the box or zone, a dark one around it, each
# two pixels wide.
RING_LINE = 2
# The piles, right to left, as the left arrow walks them from the first box.
COLUMNS = ("tray", "answer", "rightPan", "leftPan")
# The stops a lifted box visits with the down arrow, from its own place on.
STOPS = ("leftPan", "rightPan", "answer", "trash")
ZONE_IMAGE = {"leftPan": "Image4", "rightPan": "Image5", "answer": "Image9", "trash": "Image8"}

PLACE = {"leftPan": "الكفة اليسرى", "rightPan": "الكفة اليمنى", "answer": "مكان العلبة الناقصة",
         "trash": "المهملات", "tray": "صينية العلب"}
BOX_IN = "علبة في "
LIFT = "رفعت العلبة من "
OVER = "فوق "
DROP = "وضعت العلبة في "
CANNOT = "لا يمكن وضع العلبة هنا"
BACK = "أعيدت العلبة إلى مكانها"
WEIGHED = {"left-down": "مال الميزان: الكفة اليسرى أثقل",
           "right-down": "مال الميزان: الكفة اليمنى أثقل",
           "level": "بقي الميزان متوازنا"}
SUCCESS = "أحسنت، ممتاز"
FAILURE = "لقد وضعت العلبة المطلوبة في المهملات، حاول مرة أخرى"
BUTTON = {"Command1": "تحرير الميزان المرة الأولى", "Command2": "تحرير الميزان المرة الثانية",
          "Command3": "محاولة جديدة", "Command5": "خروج"}


def is_ring_light(p):
    return min(p[:3]) >= 245


def is_ring_dark(p):
    return max(p[:3]) <= 10


def ring_around(image, rect):
    """Whether the ring shows around a rectangle (window pixels): on each of
    its four sides, the light line right outside it and the dark line
    outside that, two pixels each."""
    x, y, w, h = rect
    pix = image.load()
    width, height = image.size
    sides = []
    for k in range(RING_LINE):
        light, dark = k + 1, RING_LINE + k + 1
        sides += [((x + w // 2, y - light), (x + w // 2, y - dark)),
                  ((x + w // 2, y + h - 1 + light), (x + w // 2, y + h - 1 + dark)),
                  ((x - light, y + h // 2), (x - dark, y + h // 2)),
                  ((x + w - 1 + light, y + h // 2), (x + w - 1 + dark, y + h // 2))]
    for a, b in sides:
        if not (0 <= b[0] < width and 0 <= b[1] < height):
            return False
        if not (is_ring_light(pix[a]) and is_ring_dark(pix[b])):
            return False
    return True


class KeyboardPlayer:
    """Plays a Session with keys only. hear(since, words, when) waits for a
    screen reader to have said the words since a mark (listener.mark())."""

    def __init__(self, session, listener=None):
        self.s = session
        self.listener = listener
        self.focus_window()

    def focus_window(self):
        # The keyboard goes to the game's window; the pointer stays put.
        self.s.xdo("windowfocus", "--sync", self.s.window)

    def key(self, key, *heard, shows=None, what=None):
        """Presses a key; then waits until the screen shows what the step
        must show (shows(image) holds) and a listener, if any, has heard the
        words given, in that order."""
        since = self.listener.mark() if self.listener else 0
        self.s.xdo("key", "--clearmodifiers", key)
        if shows is not None:
            self.see(what or "the step after [%s]" % key, shows)
        if self.listener and heard:
            return self.listener.hear(since, heard, "after [%s]" % key)
        return None

    def see(self, what, shows, timeout=5.0):
        deadline = time.monotonic() + timeout
        while True:
            image = self.s.grab()
            if shows(image):
                return image
            if time.monotonic() > deadline:
                self.s.save("unseen", image)
                raise GameError("the screen does not show %s" % what)
            time.sleep(0.05)

    def ring_on_slot(self, board, slot):
        rect = self.s.slot_rect(slot, self.s.shift_of(board, slot))
        return lambda image: ring_around(image, rect)

    def ring_on_zone(self, zone):
        rect = self.s.rect(ZONE_IMAGE[zone])
        return lambda image: ring_around(image, rect)

    # -- the moves --

    def to_board(self, key="shift+Tab"):
        """From the buttons onto the board: the ring comes to a box."""
        self.key(key, BOX_IN, shows=lambda image: self.ring_shown(image),
                 what="the ring on a box after [%s]" % key)

    def ring_shown(self, image):
        board = self.s.read_board(image)
        return any(self.ring_on_slot(board, slot)(image) for slot in board.shown)

    def ring_slot(self, board, column):
        """The box of a pile the ring is around, seen on the screen."""
        image = self.s.grab()
        for slot in board.in_zone(self.s.layout, column):
            if self.ring_on_slot(board, slot)(image):
                return slot
        return None

    def ring_to_pile(self, board, source):
        """Home, then the left arrow pile by pile: the ring on a box of a
        pile. Returns the slot the ring is around."""
        columns = [c for c in COLUMNS if board.in_zone(self.s.layout, c)]
        if source not in columns:
            raise GameError("no box to take in the %s" % source)
        first = board.in_zone(self.s.layout, columns[0])
        self.key("Home", BOX_IN + PLACE[columns[0]],
                 shows=self.ring_on_slot(board, max(first)), what="the ring on the first box")
        for column in columns[1:columns.index(source) + 1]:
            self.key("Left", BOX_IN + PLACE[column],
                     shows=lambda image, c=column: any(
                         self.ring_on_slot(board, slot)(image)
                         for slot in board.in_zone(self.s.layout, c)),
                     what="the ring on a box of the %s" % column)
        return self.ring_slot(board, source)

    def lift_over(self, board, source, zone, shots=None):
        """Lifts a box of a pile and carries it over the stops up to a zone,
        the ring and the see-through box seen there. Returns the slot."""
        slot = self.ring_to_pile(board, source)
        self.key("space", LIFT + PLACE[source])
        for stop in STOPS[:STOPS.index(zone) + 1]:
            self.key("Down", OVER + PLACE[stop], shows=self.ring_on_zone(stop),
                     what="the ring on the %s" % stop)
            if shots is not None:
                shots(stop)
        return slot

    def carry(self, board, source, zone, outcome=None, shots=None):
        """Takes a box of a pile (tray, answer, rightPan, leftPan) and drops it
        on a zone, each step seen and heard; returns the board after."""
        before = board.counts(self.s.layout)
        slot = self.lift_over(board, source, zone, shots)
        self.key("space", DROP + PLACE[zone], *((outcome,) if outcome else ()))

        def arrived(b):
            c = b.counts(self.s.layout)
            return (c[zone] == before[zone] + 1 and c[source] == before[source] - 1
                    and slot not in b.shown)
        return self.s.wait_for("the box of slot %s to reach the %s by keyboard" % (slot, zone),
                               arrived)

    def tour(self, board, source, shots=None):
        """Lifts a box and carries it over every zone and back to its own
        place, where Space puts it down again: the board is left as it was."""
        slot = self.lift_over(board, source, STOPS[-1], shots)
        self.key("Down", "في مكانها الأول", shows=self.ring_on_slot(board, slot),
                 what="the ring back around the lifted box")
        self.key("space", BACK, shows=self.ring_on_slot(board, slot),
                 what="the ring on the box put back")
        self.s.settle()
        after = self.s.read_board()
        if after != board:
            raise GameError("a box carried round and put back changed the board: %r" % after)
        return after

    def cannot_drop(self, board, source, zone):
        """A drop where the box cannot go: it stays lifted over the zone; then
        Escape puts it back. The board is left as it was."""
        slot = self.lift_over(board, source, zone)
        self.key("space", CANNOT, shows=self.ring_on_zone(zone),
                 what="the ring still on the %s" % zone)
        self.key("Escape", BACK + " في " + PLACE[source], shows=self.ring_on_slot(board, slot),
                 what="the ring back on the box of slot %d" % slot)
        self.s.settle()
        after = self.s.read_board()
        if after != board:
            raise GameError("a drop that cannot be made changed the board: %r" % after)
        return after

    def leave_board_to(self, button):
        """Tab from the board: the first usable button takes the focus, and
        the ring goes from the screen."""
        self.key("Tab", BUTTON[button], shows=lambda image: not self.ring_shown(image),
                 what="no ring once the board has lost the focus")

    def weigh(self, button, enabled_after):
        """Space on a focused weighing button; the scale's verdict from the
        screen, and the words of it heard."""
        since = self.listener.mark() if self.listener else 0
        self.s.xdo("key", "--clearmodifiers", "space")
        self.s.wait_for("the weighing", lambda b: b.enabled == enabled_after)
        board = None
        for _ in range(20):
            self.s.settle()
            again = self.s.read_board()
            if again == board:
                break
            board = again
        if self.listener:
            self.listener.hear(since, (WEIGHED[board.scale],), "after weighing with " + button)
        log("%s: the scale shows %s" % (button, board.scale))
        return board
