#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the web page into build/web/site/ and
# serves it on http://127.0.0.1:${PORT:-8000}/.
#
#   bash scripts/web.sh               build and serve
#   bash scripts/web.sh --build-only  build only, and install the browser
#                                     tests' Node packages (scripts/test.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=0
case "${1:-}" in
  "") ;;
  --build-only) build_only=1 ;;
  *) echo "usage: bash scripts/web.sh [--build-only]" >&2; exit 2 ;;
esac

bash scripts/deps.sh
# npm comes with Node where Node is not Debian's own; Debian's comes apart.
if ! command -v npm >/dev/null; then
  bash scripts/deps.sh npm
fi

cmake --preset web >/dev/null
cmake --build --preset web

if ((build_only)); then
  # The browser tests' packages, exactly as the lockfile pins them.
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  exit 0
fi

PORT="${PORT:-8000}"
echo "Tarvoline in a browser: http://127.0.0.1:${PORT}/  (Ctrl+C stops it)"
exec /usr/bin/python3 -m http.server "$PORT" --bind 127.0.0.1 --directory build/web/site
