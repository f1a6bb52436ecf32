#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
# Benchmarks the game against two yardsticks: an empty Qt window of the same
# size (bench/minimal_window.cpp), and a window that shows the game's texts
# alone, with the fonts the game's window ends up with
# (bench/same_texts_window.cpp):
#  - start-up: process start until the window is mapped and painted, watched
#    from outside on an X server of our own (median of RUNS runs each, the
#    three programs taking turns, in a rotating order);
#  - memory: peak resident memory (VmHWM) of each, just before closing;
#  - idle: wake-ups and CPU time of the game over IDLE_S seconds with no input;
#  - drawing: full repaint and one drag step, in-process (Qt Test benchmarks,
#    offscreen platform), with the area a drag step repaints.
# Installs what is missing and builds the release preset first, in a folder
# of its own (BUILD, build/bench-release unless set).
#
#   bash bench/run.sh            # everything
#   RUNS=5 IDLE_S=12 bash bench/run.sh
#   bash bench/run.sh --strace   # also list the game's system calls while idle
set -euo pipefail
cd "$(dirname "$0")/.."

RUNS=${RUNS:-15}
IDLE_S=${IDLE_S:-30}
BUILD=${BUILD:-build/bench-release}
STRACE=0
for arg in "$@"; do
  case "$arg" in
    --strace) STRACE=1 ;;
    *) echo "usage: bash bench/run.sh [--strace]" >&2; exit 2 ;;
  esac
done

# ---- What the benchmarks need ---------------------------------------------------
# the game's own packages, plus an X server of our own, the probe's X
# library and strace for the idle game's system calls (--strace)
bash scripts/deps.sh xvfb xauth libxcb1-dev libxcb-damage0-dev pkg-config strace

# ---- Release build ----------------------------------------------------------------
cmake --preset release -B "$BUILD" -DTARVOLINE_BENCH=ON >/dev/null
cmake --build "$BUILD" -j2 --target tarvoline tarvoline-minimal-window \
  tarvoline-same-texts-window tarvoline-game-frame tarvoline-startup-probe \
  tarvoline-draw-bench >/dev/null

GAME=$BUILD/src/ui/qt/tarvoline
MINIMAL=$BUILD/bench/tarvoline-minimal-window
TEXTS=$BUILD/bench/tarvoline-same-texts-window
FRAME=$BUILD/bench/tarvoline-game-frame
PROBE=$BUILD/bench/tarvoline-startup-probe
DRAW=$BUILD/bench/tarvoline-draw-bench
WORK=$(mktemp -d)

# ---- An X server of our own ---------------------------------------------------------
# shellcheck source=bench/xserver.sh
source bench/xserver.sh

# value KEY LINE: the value of KEY=... in a probe's line.
value() { tr ' ' '\n' <<<"$2" | sed -n "s/^$1=//p"; }
median() { sort -g | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
probe() { "$PROBE" "$@"; }
calc() { awk "BEGIN { print $1 }"; }
verdict() { if [ "$(calc "$1")" = 1 ]; then echo met; else echo MISSED; fi; }

# The fonts the game's window ends up with, for the same-texts window.
mapfile -t FONTS < <("$FRAME" --fonts 2>"$WORK/fonts")
((${#FONTS[@]})) || { cat "$WORK/fonts" >&2; echo "no fonts from $FRAME" >&2; exit 1; }
echo "== The game's texts, as its window shows them here"
sed 's/^/  /' "$WORK/fonts"
echo

PROGRAMS=(game minimal texts)
run() {
  case "$1" in
    game) probe -- "$GAME" ;;
    minimal) probe -- "$MINIMAL" ;;
    texts) probe -- "$TEXTS" "${FONTS[@]}" ;;
  esac
}
echo "== Start-up and memory: $RUNS runs each, taking turns in a rotating order, on Xvfb $DISPLAY (after one warm-up run each)"
for p in "${PROGRAMS[@]}"; do
  run "$p" >/dev/null
  : >"$WORK/$p"
done
for i in $(seq "$RUNS"); do
  for k in 0 1 2; do
    p=${PROGRAMS[$(((i + k) % 3))]}
    run "$p" >>"$WORK/$p"
  done
done
col() { while read -r line; do value "$1" "$line"; done <"$WORK/$2" | median; }
declare -A MAP PAINT HWM
for p in "${PROGRAMS[@]}"; do
  MAP[$p]=$(col map_ms "$p")
  PAINT[$p]=$(col painted_ms "$p")
  HWM[$p]=$(col hwm_kib "$p")
done
printf '%-34s %10s %10s %10s\n' "" game empty "same texts"
printf '%-34s %10.1f %10.1f %10.1f\n' "window mapped, ms (median)" "${MAP[game]}" \
  "${MAP[minimal]}" "${MAP[texts]}"
printf '%-34s %10.1f %10.1f %10.1f\n' "window mapped and painted, ms" "${PAINT[game]}" \
  "${PAINT[minimal]}" "${PAINT[texts]}"
printf '%-34s %10.1f %10.1f %10.1f\n' "peak resident memory, MiB" "$(calc "${HWM[game]}/1024")" \
  "$(calc "${HWM[minimal]}/1024")" "$(calc "${HWM[texts]}/1024")"
# against FLOOR: start-up ratio, extra milliseconds and extra MiB of the game
ratio() { calc "${PAINT[game]}/${PAINT[$1]}"; }
extra() { calc "${PAINT[game]}-${PAINT[$1]}"; }
mem() { calc "(${HWM[game]}-${HWM[$1]})/1024"; }
printf 'game/empty window:      start-up %.2fx, %+.1f ms (target <= 1.15x: %s, <= +100 ms: %s); memory %+.1f MiB (target <= +10 MiB: %s)\n' \
  "$(ratio minimal)" "$(extra minimal)" "$(verdict "$(ratio minimal) <= 1.15")" \
  "$(verdict "$(extra minimal) <= 100")" "$(mem minimal)" "$(verdict "$(mem minimal) <= 10")"
printf 'game/same-texts window: start-up %.2fx, %+.1f ms (target <= 1.10x: %s); memory %+.1f MiB (target <= +5 MiB: %s)\n' \
  "$(ratio texts)" "$(extra texts)" "$(verdict "$(ratio texts) <= 1.10")" "$(mem texts)" \
  "$(verdict "$(mem texts) <= 5")"
printf 'same-texts/empty window: start-up %.2fx, memory %+.1f MiB\n' \
  "$(calc "${PAINT[texts]}/${PAINT[minimal]}")" "$(calc "(${HWM[texts]}-${HWM[minimal]})/1024")"

echo
echo "== Idle: $IDLE_S s with no input, one program after the other"
probe --idle-s "$IDLE_S" -- "$GAME" >"$WORK/idle-game"
probe --idle-s "$IDLE_S" -- "$MINIMAL" >"$WORK/idle-minimal"
# An upper bound: each timer ticks at most once per started 6 s of the window.
ticks=$((2 * ((IDLE_S + 5) / 6)))
for who in game minimal; do
  line=$(cat "$WORK/idle-$who")
  printf '%-8s %4s wake-ups, %7s ms CPU; by thread (wake-ups/CPU): %s\n' "$who" \
    "$(value wakeups "$line")" "$(value idle_cpu_ms "$line")" "$(value threads "$line")"
done
g_line=$(cat "$WORK/idle-game")
g_wake=$(value wakeups "$g_line")
# The first thread listed is the main one, where the timers tick.
g_main=$(value threads "$g_line" | cut -d, -f1 | sed 's/^[^:]*:\([0-9]*\)\/.*/\1/')
g_other=$((g_wake - g_main))
printf 'idle: %s wake-ups of the main thread in %s s, where the two 6 s selector timers tick at most %s times (together when they fall at once); %s of other threads  (target: only the ticks: %s)\n' \
  "$g_main" "$IDLE_S" "$ticks" "$g_other" "$(verdict "$g_main <= $ticks && $g_other == 0")"

if ((STRACE)); then
  echo
  echo "== System calls of the idle game over $IDLE_S s (strace -f -c)"
  "$GAME" &
  gp=$!
  sleep 2
  timeout -s INT "$IDLE_S" strace -f -c -p "$gp" 2>&1 | sed -n '1,30p' || true
  kill "$gp" 2>/dev/null || true
  wait "$gp" 2>/dev/null || true
fi

echo
echo "== Drawing: Qt Test benchmarks, QT_QPA_PLATFORM=offscreen, median of 7"
QT_QPA_PLATFORM=offscreen "$DRAW" -median 7 >"$WORK/draw" 2>&1 || {
  cat "$WORK/draw" >&2
  exit 1
}
result() { awk -v n="DrawBench::$1():" '$0 ~ "RESULT" && index($0, n) {getline; print $1; exit}' \
  "$WORK/draw"; }
grep -E 'QINFO' "$WORK/draw" | sed 's/^QINFO *: DrawBench::[a-zA-Z]*() /  /'
full=$(result fullRepaint)
drag=$(result dragStep)
build=$(result build)
printf 'building a further window: %s ms\n' "$build"
printf 'one selector tick (in-process): %s ms\n' "$(result timerTick)"
printf 'full repaint: %s ms  (target: < 2 ms: %s)\n' "$full" "$(verdict "$full < 2")"
printf 'drag step:    %s ms  (target: < 1 ms: %s)\n' "$drag" "$(verdict "$drag < 1")"
if grep -q 'repainted more than' "$WORK/draw"; then
  echo "drag step: repaints more than what changes (MISSED)"
else
  echo "drag step: repaints only the dragged box's old and new places (met)"
fi
