# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
# Run by CPack on the staged package tree, before it packs it (never by
# `cmake --install`, which keeps the program in bin/ under its prefix).
#
# A game in Debian lives in /usr/games, which is on the default PATH of every
# user, so the desktop entry's Exec=tarvoline and `tarvoline` typed in a
# terminal find it there. The program has already been stripped of its
# symbols by the install step; like Debian's dh_strip, this also removes the
# compiler's version notes (.comment, .note), which nothing reads.

set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(program "${root}/bin/tarvoline")
if(NOT EXISTS "${program}")
  message(FATAL_ERROR "the staged package holds no ${program}")
endif()

execute_process(
  COMMAND "${CPACK_TARVOLINE_OBJCOPY}" --remove-section=.comment --remove-section=.note
          "${program}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "objcopy could not remove the notes of ${program}")
endif()

file(MAKE_DIRECTORY "${root}/games")
file(RENAME "${program}" "${root}/games/tarvoline")
file(GLOB left "${root}/bin/*")
if(left)
  message(FATAL_ERROR "unexpected programs in the package's bin/: ${left}")
endif()
file(REMOVE_RECURSE "${root}/bin")
