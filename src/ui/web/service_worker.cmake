# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
# Writes the site's service worker from its template: the list of every other
# file of the site with its SHA-256, and the cache name
# "tarvoline-<version>-<hash of that list and of the template>".
#
#   cmake -DSITE=<site folder> -DVERSION=<version> -DTEMPLATE=sw.js.in -P service_worker.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var SITE VERSION TEMPLATE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "service_worker.cmake needs -D${var}=...")
  endif()
endforeach()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
if(NOT "index.html" IN_LIST files)
  message(FATAL_ERROR "no index.html in ${SITE}")
endif()

set(entries "")
set(listing "")
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} sha256)
  list(APPEND entries "  [\"${file}\", \"${sha256}\"]")
  string(APPEND listing "${file} ${sha256}\n")
endforeach()
list(JOIN entries ",\n" entries)
# The worker's own code counts too.
file(SHA256 ${TEMPLATE} sha256)
string(APPEND listing "sw.js ${sha256}\n")
string(SHA256 build "${listing}")
string(SUBSTRING ${build} 0 16 build)

set(TARVOLINE_CACHE "tarvoline-${VERSION}-${build}")
set(TARVOLINE_FILES "[\n${entries}\n]")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
