#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
# The page's seeded random player, longer than in the test command: ACTIONS
# actions (400) in each engine and window; SEED replays one run; ENGINE keeps
# one engine. Plays the site built by bash scripts/web.sh --build-only.
set -euo pipefail
cd "$(dirname "$0")/../.."
export TARVOLINE_SITE="${TARVOLINE_SITE:-$PWD/build/web/site}"
export TARVOLINE_RANDOM_ACTIONS="${ACTIONS:-400}"
if [ -n "${SEED:-}" ]; then export TARVOLINE_SEED="$SEED"; fi
if [ -n "${ENGINE:-}" ]; then export TARVOLINE_RANDOM_ENGINE="$ENGINE"; fi
exec node --test --test-timeout=7200000 tests/web/random.test.mjs
