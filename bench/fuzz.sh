#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
# The game's door fuzzed for longer than the test command does: libFuzzer
# (the fuzz preset, clang, under the sanitizers) for SECONDS (default 600),
# its corpus kept in build/fuzz/corpus between runs.
#
#   bash bench/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
bash scripts/deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mkdir -p build/fuzz/corpus
cd build/fuzz
exec ./tests/fuzz/session_fuzz -max_total_time="$seconds" -max_len=1024 -print_final_stats=1 corpus
