# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
# Writes one of the page's scripts as the site serves it: the same code
# without its comments and spaces, by emscripten's own JavaScript optimizer
# (the one that writes tarvoline.js), which Node runs with Debian's acorn.
#
#   cmake -DNODE=... -DOPTIMIZER=.../acorn-optimizer.js -DSCRIPT=game.js -DOUT=... -P compact_script.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var NODE OPTIMIZER SCRIPT OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "compact_script.cmake needs -D${var}=...")
  endif()
endforeach()

set(ENV{NODE_PATH} /usr/share/nodejs)
execute_process(
  COMMAND ${NODE} ${OPTIMIZER} ${SCRIPT} minifyWhitespace
  OUTPUT_FILE ${OUT}.part
  RESULT_VARIABLE failed)
file(SIZE ${OUT}.part written)
if(failed OR written EQUAL 0)
  file(REMOVE ${OUT}.part)
  message(FATAL_ERROR "could not write ${SCRIPT} without its comments and spaces")
endif()
file(RENAME ${OUT}.part ${OUT})
