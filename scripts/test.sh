#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
# Installs what is missing, builds everything and runs every test:
# the core, the pictures, the window (offscreen), the game played on a real
# X server, the core and window tests again under the sanitizers, the core's
# door fuzzed, and the web
# page: the core built for WebAssembly under Node, the page in three browser
# engines (Chromium, Firefox ESR, WebKit), Lighthouse's audits, and what the
# screen reader Orca says of it in Firefox ESR and Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

echo "== Debug build: every test"
cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev

echo "== AddressSanitizer and UndefinedBehaviorSanitizer: core, pictures and window tests"
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -L 'core|pictures|view'

echo "== The game's door fuzzed: libFuzzer under the sanitizers, a bounded seeded run"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz

echo "== The web page: the core in WebAssembly under Node, the page in Chromium, Firefox ESR and WebKit"
bash scripts/web.sh --build-only
ctest --preset web
