# Warnings for the project's own targets; system and third-party headers are not ours.
function(kavrim_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
        -Wcast-qual -Wformat=2 -Wimplicit-fallthrough)
    if(KAVRIM_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
