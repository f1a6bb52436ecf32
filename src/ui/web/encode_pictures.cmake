# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
# Encodes the page's pictures, drawn losslessly as PNG, as WebP.
#
#   cmake -DCWEBP=cwebp -DDRAWN=<png folder> -DOUT=<webp folder> -P encode_pictures.cmake
#
# The background is smooth shading without an edge, and the page's largest
# picture: lossy WebP at quality 80 keeps every pixel within 6 levels of the
# drawing (as 90 did, at twice the bytes: 9.5 KB at 2x, not 18.2 KB). Every
# other picture has edges and transparency, and is encoded without loss.
cmake_minimum_required(VERSION 3.25)

foreach(var CWEBP DRAWN OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "encode_pictures.cmake needs -D${var}=...")
  endif()
endforeach()

file(MAKE_DIRECTORY ${OUT})
file(GLOB drawn LIST_DIRECTORIES false ${DRAWN}/*.png)
if(NOT drawn)
  message(FATAL_ERROR "no pictures in ${DRAWN}")
endif()
foreach(png IN LISTS drawn)
  get_filename_component(name ${png} NAME)
  string(REGEX REPLACE "\\.png$" ".webp" target ${name})
  if(name MATCHES "^background[@.]")
    set(how -q 80 -m 6)
  else()
    set(how -lossless -z 9)
  endif()
  execute_process(
    COMMAND ${CWEBP} -quiet -metadata none ${how} ${png} -o ${OUT}/${target}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cwebp could not encode ${png}")
  endif()
endforeach()
