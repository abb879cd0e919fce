# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings for the project's own targets; system and third-party headers are not ours. The test
# command builds with KAVRIM_WERROR=ON, so no warning gets in; a user's or a packager's build
# keeps going on a warning that a newer compiler invents.
function(kavrim_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
        -Wcast-qual -Wformat=2 -Wimplicit-fallthrough)
    # GCC 12 reports "literal" + std::string as overlapping memcpy at -O3 (a known false
    # positive in its string inlining); it would stop Release builds of correct code.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(KAVRIM_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
