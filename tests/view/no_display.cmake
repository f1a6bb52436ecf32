# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
# Runs the game where no display can be opened, and checks that it leaves with
# a non-zero exit code (no signal, no core dump) and one line on stderr that
# speaks of the display.
#   cmake -DGAME=<path of the game> -P no_display.cmake

if(NOT GAME)
  message(FATAL_ERROR "GAME is not set")
endif()

function(expect_one_line_and_exit case)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=QT_QPA_PLATFORM --unset=WAYLAND_DISPLAY
            --unset=DISPLAY ${ARGN} ${GAME}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 60)
  if(NOT result MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${case}: the game did not exit normally: ${result}\n${err}")
  endif()
  if(result EQUAL 0)
    message(FATAL_ERROR "${case}: the game exited with 0 without a display")
  endif()
  string(STRIP "${err}" stripped)
  string(REGEX MATCHALL "\n" newlines "${stripped}")
  list(LENGTH newlines extra)
  if(NOT extra EQUAL 0 OR stripped STREQUAL "")
    message(FATAL_ERROR "${case}: expected one line on stderr, got:\n${err}")
  endif()
  if(NOT stripped MATCHES "display")
    message(FATAL_ERROR "${case}: the line does not speak of the display: ${stripped}")
  endif()
  message(STATUS "${case}: exit ${result}: ${stripped}")
endfunction()

# Nothing names a display.
expect_one_line_and_exit("no DISPLAY")
# A display is named but no X server answers there.
expect_one_line_and_exit("unreachable DISPLAY" DISPLAY=:4711)
