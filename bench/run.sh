#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
# Benchmarks the game against an empty Qt window of the same size:
#  - start-up: process start until the window is mapped and painted, watched
#    from outside on an X server of our own (median of RUNS runs each);
#  - memory: peak resident memory (VmHWM) of each, just before closing;
#  - idle: wake-ups and CPU time of the game over IDLE_S seconds with no input;
#  - drawing: full repaint and one drag step, in-process (Qt Test benchmarks,
#    offscreen platform), with the area a drag step repaints.
# Installs what is missing and builds the release preset first.
#
#   bash bench/run.sh            # everything
#   RUNS=5 IDLE_S=12 bash bench/run.sh
#   bash bench/run.sh --strace   # also list the game's system calls while idle
set -euo pipefail
cd "$(dirname "$0")/.."

RUNS=${RUNS:-15}
IDLE_S=${IDLE_S:-30}
BUILD=${BUILD:-build/release}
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
if [ "$BUILD" = build/release ]; then
  cmake --preset release -DTARVOLINE_BENCH=ON >/dev/null
else
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTARVOLINE_BENCH=ON >/dev/null
fi
cmake --build "$BUILD" -j2 --target \
  tarvoline tarvoline-minimal-window tarvoline-startup-probe tarvoline-draw-bench >/dev/null

GAME=$BUILD/src/ui/qt/tarvoline
MINIMAL=$BUILD/bench/tarvoline-minimal-window
PROBE=$BUILD/bench/tarvoline-startup-probe
DRAW=$BUILD/bench/tarvoline-draw-bench
WORK=$(mktemp -d)

# ---- An X server of our own ---------------------------------------------------------
# A black root (-br): a window that is mapped but not yet painted shows black.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -br -nolisten tcp -noreset 3>"$WORK/display" \
  2>"$WORK/xvfb.log" &
XVFB=$!
cleanup() {
  kill "$XVFB" 2>/dev/null || true
  wait "$XVFB" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
for _ in $(seq 100); do
  [ -s "$WORK/display" ] && break
  sleep 0.05
done
[ -s "$WORK/display" ] || { echo "Xvfb did not start" >&2; cat "$WORK/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$WORK/display")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# value KEY LINE: the value of KEY=... in a probe's line.
value() { tr ' ' '\n' <<<"$2" | sed -n "s/^$1=//p"; }
median() { sort -g | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
probe() { "$PROBE" "$@"; }
calc() { awk "BEGIN { print $1 }"; }

echo "== Start-up and memory: $RUNS runs each, alternating, on Xvfb $DISPLAY (after one warm-up run each)"
probe -- "$GAME" >/dev/null
probe -- "$MINIMAL" >/dev/null
: >"$WORK/game" && : >"$WORK/minimal"
for i in $(seq "$RUNS"); do
  probe -- "$GAME" >>"$WORK/game"
  probe -- "$MINIMAL" >>"$WORK/minimal"
done
col() { while read -r line; do value "$1" "$line"; done <"$2" | median; }
g_paint=$(col painted_ms "$WORK/game");   m_paint=$(col painted_ms "$WORK/minimal")
g_map=$(col map_ms "$WORK/game");         m_map=$(col map_ms "$WORK/minimal")
g_hwm=$(col hwm_kib "$WORK/game");        m_hwm=$(col hwm_kib "$WORK/minimal")
printf '%-34s %10s %10s\n' "" game minimal
printf '%-34s %10.1f %10.1f\n' "window mapped, ms (median)" "$g_map" "$m_map"
printf '%-34s %10.1f %10.1f\n' "window mapped and painted, ms" "$g_paint" "$m_paint"
printf '%-34s %10.1f %10.1f\n' "peak resident memory, MiB" "$(calc "$g_hwm/1024")" \
  "$(calc "$m_hwm/1024")"
ratio=$(calc "$g_paint/$m_paint")
extra=$(calc "$g_paint-$m_paint")
mem=$(calc "($g_hwm-$m_hwm)/1024")
verdict() { if [ "$(calc "$1")" = 1 ]; then echo met; else echo MISSED; fi; }
printf 'start-up: %.2fx the minimal window (target <= 1.15x: %s), %+.1f ms (target <= +100 ms: %s)\n' \
  "$ratio" "$(verdict "$ratio <= 1.15")" "$extra" "$(verdict "$extra <= 100")"
printf 'memory:   %+.1f MiB over the minimal window  (target: <= 10 MiB: %s)\n' \
  "$mem" "$(verdict "$mem <= 10")"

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
