#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
# Installs the Debian packages Tarvoline needs to build, run and be tested.
# Only what is missing is installed; run as root (or with sudo available).
# Further package names given as arguments are installed as well.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
  libgtest-dev googletest
  # a font with Arabic letters, and fontconfig to substitute it for Arial
  fonts-noto-core fontconfig
  # compact Arabic faces (naskh and sans, UI line spacing) for the window's texts
  fonts-noto-ui-core
  # tests on a real X server, driven from outside the process
  xvfb xauth xdotool x11-utils python3 python3-pil
  # the pointer read back from the X server (XFixes, through ctypes)
  libx11-6 libxfixes3
  # memory checks, and the core's door fuzzed (libFuzzer with clang and its
  # runtime)
  valgrind clang libclang-rt-14-dev
  # the desktop entry and metainfo checked, the Debian package built
  # (dpkg-shlibdeps) and its program's hardening checked (hardening-check)
  desktop-file-utils appstream dpkg-dev devscripts
  # Debian's package checker and the licence checker
  lintian reuse
  # the desktop the game meets: a window manager (openbox, wmctrl), a Wayland
  # compositor with Qt's Wayland platform, the accessibility bus and a
  # listener on it, and a second font set-up (DejaVu only)
  openbox wmctrl weston qt6-wayland
  at-spi2-core dbus python3-pyatspi
  fonts-dejavu-core
  # the real screen reader, heard headless: Orca, speech-dispatcher with
  # espeak-ng, and the Arabic locale's sources (the test compiles it)
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng locales
  # the web page: Debian's emscripten for the core, Node for its optimizer and
  # the browser tests, fontTools with Brotli for the WOFF2 font, the two
  # browsers the page is tested in (npm: scripts/web.sh, where Node lacks it)
  emscripten nodejs python3-fonttools python3-brotli chromium firefox-esr
  # WebKit's driver and the MiniBrowser it starts (libwebkit2gtk-4.1-0)
  webkit2gtk-driver
  # the page's pictures encoded as WebP (cwebp)
  webp
  # whatever the caller asks for besides (the benchmark's tools)
  "$@"
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
