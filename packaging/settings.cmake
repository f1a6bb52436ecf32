# SPDX-FileCopyrightText: 2026 The Tarvoline developers
# SPDX-License-Identifier: MIT
# Settings of the program as it ships, read before any target is defined.

# The game's name on the desktop: the file names of its desktop entry, its
# AppStream metainfo and its icons, and the name the program gives itself so
# that the desktop ties its window to the entry.
set(TARVOLINE_APP_ID "org.example.Tarvoline")

# A hardened program, as Debian builds its own: position-independent, stack
# protector, fortified libc calls (they need optimisation, so not in Debug
# builds), read-only relocations bound at start-up, and no library linked that
# the program does not use. WebAssembly (the web page) has none of these.
if(NOT EMSCRIPTEN)
include(CheckPIESupported)
include(CheckCXXCompilerFlag)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong)
check_cxx_compiler_flag(-fstack-clash-protection TARVOLINE_HAS_STACK_CLASH_PROTECTION)
if(TARVOLINE_HAS_STACK_CLASH_PROTECTION)
  add_compile_options(-fstack-clash-protection)
endif()
add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
add_link_options(LINKER:-z,relro LINKER:-z,now LINKER:--as-needed)
endif()

# GCC 12 warns, when optimising, that assigning a literal to a std::string may
# copy overlapping memory: a false alarm of that compiler (its bug 105329,
# fixed in GCC 13) about the standard library's own code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Wno-restrict>)
endif()
