# SPDX-License-Identifier: GPL-3.0-or-later
# Files that a program writes about itself from its own tables: its manual page (--manpage) and,
# for kavrim-cli, its bash completion (--bash-completion). Made at build time, so that they
# cannot drift from the program, and installed with the program's package component.
#   kavrim_manual_page(TARGET COMPONENT)
#   kavrim_bash_completion(TARGET COMPONENT)
set(KAVRIM_GENERATED_DOCS_DIR ${PROJECT_BINARY_DIR}/generated-docs)

function(kavrim_manual_page target component)
    set(page ${KAVRIM_GENERATED_DOCS_DIR}/${target}.1.gz)
    # gzip -n: no name or time stamp, so that two builds of one version make the same file.
    add_custom_command(OUTPUT ${page}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${KAVRIM_GENERATED_DOCS_DIR}
        COMMAND sh -c "\"$1\" --manpage | gzip -9n > \"$2\"" sh $<TARGET_FILE:${target}> ${page}
        DEPENDS ${target}
        COMMENT "Writing the manual page ${target}(1)"
        VERBATIM)
    add_custom_target(${target}_manual_page ALL DEPENDS ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endfunction()

function(kavrim_bash_completion target component)
    set(script ${KAVRIM_GENERATED_DOCS_DIR}/bash-completion/${target})
    add_custom_command(OUTPUT ${script}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${KAVRIM_GENERATED_DOCS_DIR}/bash-completion
        COMMAND sh -c "\"$1\" --bash-completion > \"$2\"" sh $<TARGET_FILE:${target}> ${script}
        DEPENDS ${target}
        COMMENT "Writing the bash completion of ${target}"
        VERBATIM)
    add_custom_target(${target}_bash_completion ALL DEPENDS ${script})
    install(FILES ${script} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
            COMPONENT ${component})
endfunction()
