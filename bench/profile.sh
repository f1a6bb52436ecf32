#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
# Where the game's start-up goes, in instructions (callgrind: repeatable,
# unlike times on a shared machine): the game's window, the window with the
# game's texts alone and the empty window, each from process start until its
# first frame is painted, when it leaves at once (--quit-after-paint). Prints
# the inclusive instruction counts of the start-up's parts side by side, in
# millions (main thread: the helper threads Qt starts run concurrently and
# count differently from run to run), then the top functions of the game and
# of the same-texts window by inclusive count.
#
#   bash bench/profile.sh            # TOP=30 for longer lists
#
# The callgrind files stay in $BUILD/profile for callgrind_annotate or
# kcachegrind.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${BUILD:-build/bench-release}
TOP=${TOP:-20}

bash scripts/deps.sh xvfb xauth libxcb1-dev libxcb-damage0-dev pkg-config valgrind >/dev/null
cmake --preset release -B "$BUILD" -DTARVOLINE_BENCH=ON >/dev/null
cmake --build "$BUILD" -j2 --target tarvoline-game-frame tarvoline-same-texts-window \
  tarvoline-minimal-window >/dev/null

OUT=$BUILD/profile
mkdir -p "$OUT"
rm -f "$OUT"/*.out*
WORK=$(mktemp -d)
# shellcheck source=bench/xserver.sh
source bench/xserver.sh

mapfile -t FONTS < <("$BUILD/bench/tarvoline-game-frame" --fonts 2>/dev/null)
callgrind() {
  local name=$1
  shift
  valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$OUT/$name.out" \
    "$@" 2>"$OUT/$name.log"
  # The main thread's part, every function listed.
  callgrind_annotate --inclusive=yes --threshold=100 "$OUT/$name.out-01" >"$OUT/$name.txt"
}
callgrind game "$BUILD/bench/tarvoline-game-frame" --quit-after-paint
callgrind texts "$BUILD/bench/tarvoline-same-texts-window" --quit-after-paint "${FONTS[@]}"
callgrind empty "$BUILD/bench/tarvoline-minimal-window" --quit-after-paint

python3 - "$OUT" "$TOP" <<'EOF'
import re
import sys

out, top = sys.argv[1], int(sys.argv[2])
LINE = re.compile(r"^\s*([\d,]+) \([^)]*\)\s+(.*?) \[(.*)\]$")


def name(func):
    """A function's name without its parameters."""
    anon = "(anonymous namespace)"
    return func.replace(anon, "{anon}").split("(", 1)[0].replace("{anon}", anon)


# Event dispatching between the event loop and the handlers: left out of the
# top lists, where it would repeat the handlers' counts.
PLUMBING = re.compile(r"^(QCoreApplication|QGuiApplication|QApplication|QApplicationPrivate|"
                      r"QGuiApplicationPrivate|QEventLoop|QEventDispatcherGlib|"
                      r"QWindowSystemInterface|QWidgetPrivate::syncBackingStore|g_main_|"
                      r"QWidgetRepaintManager::sync$|QWidget::event$|main$)")


def load(run):
    """Inclusive count per function (the name up to its parameters)."""
    counts, total, order = {}, 0, []
    with open(f"{out}/{run}.txt", encoding="utf-8", errors="replace") as f:
        for line in f:
            if "PROGRAM TOTALS" in line:
                total = int(line.split()[0].replace(",", ""))
                continue
            m = LINE.match(line)
            if not m:
                continue
            ir = int(m.group(1).replace(",", ""))
            func = m.group(2).split(":", 1)[1] if ":" in m.group(2) else m.group(2)
            if re.search(r"'\d+$", func):  # a recursive call's second level
                continue
            key = name(func)
            if m.group(3).endswith("ld-linux-x86-64.so.2") or "libc-start" in m.group(2):
                continue
            order.append((ir, func, m.group(3).rsplit("/", 1)[-1]))
            counts[key] = max(counts.get(key, 0), ir)
    return counts, total, order


runs = {n: load(n) for n in ("game", "texts", "empty")}

# A part of the start-up: the functions whose inclusive counts add up to it
# (none of them calls another of the same part).
PARTS = [
    ("whole main thread", None),
    ("  before main: loading the libraries", "-main"),
    ("  QApplication: platform, X connection", ["QApplication::QApplication"]),
    ("  the game's window built (constructor)", ["tarvoline::view::FormWindow::FormWindow"]),
    ("    label faces: labelFamilies()", ["tarvoline::view::labelFamilies"]),
    ("    label fitting: labelFont()", ["tarvoline::view::labelFont"]),
    ("    labels built, but fitting", ["tarvoline::view::FormWindow::buildLabel",
                                       "-tarvoline::view::labelFont",
                                       "-tarvoline::view::labelFamilies"]),
    ("    images, buttons, circle built", ["tarvoline::view::FormWindow::buildImage",
                                          "tarvoline::view::FormWindow::buildButton",
                                          "tarvoline::view::FormWindow::buildShape"]),
    ("    accessibility: install, names", ["tarvoline::view::installAccessibility",
                                           "tarvoline::view::FormWindow::nameControls"]),
    ("    pictures: store, background", ["tarvoline::view::prepared::Store::Store",
                                         "tarvoline::view::WindowPictures::background"]),
    ("    pictures for the controls", ["tarvoline::view::WindowPictures::forControl"]),
    ("    window icon: image", ["tarvoline::view::WindowPictures::icon"]),
    ("    timers started", ["tarvoline::view::FormWindow::bindTimer"]),
    ("  show(): the X window made, mapped", ["QWidget::show"]),
    ("    window icon handed to X", ["QWidgetPrivate::setWindowIcon_sys"]),
    ("  first frame painted and flushed", ["QWidgetRepaintManager::paintAndFlush"]),
    ("    labels painted", ["QLabel::paintEvent"]),
    ("    buttons painted", ["tarvoline::view::FaceButton::paintEvent"]),
    ("    pictures painted", ["tarvoline::view::FormWindow::paintEvent",
                              "tarvoline::view::ImageView::paintEvent",
                              "tarvoline::view::CircleShape::paintEvent"]),
    ("    accessibility events", ["QAccessible::updateAccessibility"]),
    ("by subsystem, wherever called:", []),
    ("  font list: fontconfig set-up, Qt's database", ["QFontconfigDatabase::populateFontDatabase"]),
    ("  font engines: fontconfig match, FreeType", ["QFontDatabasePrivate::loadEngine"]),
    ("  fallback faces (fontconfig sort)", ["QFontconfigDatabase::fallbacksForFamily"]),
    ("  FcFontMatch (one per font engine)", ["FcFontMatch"]),
    ("  text shaping (Qt and HarfBuzz)", ["QTextEngine::shapeText"]),
    ("    of which HarfBuzz", ["hb_shape_full"]),
    ("  glyphs loaded (FreeType)", ["FT_Load_Glyph"]),
    ("  text drawn (glyph cache, blending)", ["QRasterPaintEngine::drawTextItem"]),
    ("  QPixmap::fromImage", ["QPixmap::fromImage"]),
]


def part(counts, total, funcs):
    if funcs is None:
        return total
    if funcs == "-main":
        return total - counts.get("main", 0)
    value = 0
    for f in funcs:
        if f.startswith("-"):
            value -= counts.get(f[1:], 0)
        else:
            value += counts.get(f, 0)
    return value


def m(ir):
    return f"{ir / 1e6:8.1f}"


print("== Instructions to the first frame, main thread, millions (callgrind, inclusive)")
print(f"{'':46} {'game':>8} {'texts':>8} {'empty':>8} {'game-texts':>10}")
for label, funcs in PARTS:
    if funcs == []:
        print(label)
        continue
    g, t, e = (part(runs[n][0], runs[n][1], funcs) for n in ("game", "texts", "empty"))
    print(f"{label:46} {m(g)} {m(t)} {m(e)} {(g - t) / 1e6:+10.1f}")

for run, title in (("game", "the game"), ("texts", "the same-texts window")):
    print(f"\n== Top {top} functions of {title}, inclusive, millions (main thread)")
    shown = 0
    for ir, func, obj in runs[run][2]:
        if func.startswith(("0x", "(below main)", "__libc_start")) or PLUMBING.match(name(func)):
            continue
        print(f"{m(ir)}  {name(func)}  [{obj}]")
        shown += 1
        if shown == top:
            break
EOF
echo
echo "callgrind files: $OUT/{game,texts,empty}.out-NN (one per thread; -01 the main one)"
