# SPDX-License-Identifier: GPL-3.0-or-later
# Precompiled headers for the targets whose files spend most of their compile time in the same
# big headers (Qt, GoogleTest, the JSON library). KAVRIM_PCH=OFF compiles every file on its own.
function(kavrim_precompile target)
    if(KAVRIM_PCH)
        target_precompile_headers(${target} PRIVATE ${ARGN})
    endif()
endfunction()

# The standard headers nearly every file of the project includes.
set(KAVRIM_STD_HEADERS <algorithm> <cstdint> <functional> <memory> <optional> <string>
    <string_view> <vector>)
