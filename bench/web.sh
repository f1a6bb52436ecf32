#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
# Benchmarks the web page against a floor page that shows the same pictures
# and texts with no script and no wasm (bench/web/measure.mjs), in headless
# Chromium, served on loopback by a static host of the tests' own (text
# compressed, ETags, "no-cache"):
#  - what a first visit transfers, file by file (the service worker's copies
#    included), and a repeat visit;
#  - the time from navigation to a board ready for input (every picture
#    decoded, the fonts loaded, the next frame painted), median of RUNS, with
#    a cold cache and warm (the game's service worker, the floor's HTTP cache);
#  - long tasks over 50 ms during load, the JavaScript heap and the wasm
#    memory after load;
#  - one drag frame's scripting, layout and paint with the CPU slowed 4 times, and
#    as it is (the main thread's own CPU time beside each);
#  - Lighthouse's performance score and metrics, mobile and desktop presets
#    (median of LH_RUNS, 3 unless set).
# Installs what is missing and builds the web preset first, in a folder of its
# own (BUILD, build/bench-web unless set).
#
#   bash bench/web.sh
#   RUNS=5 bash bench/web.sh
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${BUILD:-build/bench-web}
export RUNS=${RUNS:-15}
export NODE_PATH=/usr/share/nodejs

bash scripts/deps.sh
if ! command -v npm >/dev/null; then
  bash scripts/deps.sh npm
fi
(cd tests/web && [ -d node_modules/puppeteer-core ] && [ -d node_modules/lighthouse ] ||
  npm ci --no-audit --no-fund --loglevel=error)

cmake --preset web -B "$BUILD" >/dev/null
cmake --build "$BUILD" --target tarvoline_service_worker -j 2 >/dev/null

node bench/web/measure.mjs "$BUILD/site"
