# SPDX-License-Identifier: GPL-3.0-or-later
# Two Debian packages from one build:
#   kavrim-tools   kavrim-cli, kavrim-sim, the defaults file, their manual pages and the
#                  completion; no window toolkit
#   kavrim-setup   the desktop tool, its manual page, desktop file and icons; depends on
#                  kavrim-tools (the defaults file, and kavrim-cli beside it)
#   cmake --build build --target package    (or: cd build && cpack -G DEB)
# The test command builds them and checks them with lintian (scripts/package.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavrim-setup)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kavrim-TEK Setup developers")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL tools)
if(KAVRIM_BUILD_UI)
    list(APPEND CPACK_COMPONENTS_ALL setup)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kavrim-TEK Setup developers <kavrim-setup@example.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries each package's programs link (Qt only for kavrim-setup, libsodium, the
# C++ runtime) as its dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME kavrim-tools)
set(CPACK_DEBIAN_SETUP_PACKAGE_NAME kavrim-setup)
set(CPACK_DEBIAN_SETUP_PACKAGE_DEPENDS "kavrim-tools (= ${PROJECT_VERSION})")
# The first line is the synopsis; the rest is wrapped at 80 columns by hand, as lintian asks.
set(CPACK_DEBIAN_TOOLS_DESCRIPTION
    "command-line tools for Kavrim-TEK portable gas detectors
kavrim-cli talks to a Kavrim-TEK portable gas detector over Wi-Fi (Modbus TCP)
or a serial port (Bluetooth, a USB adapter): it identifies the detector, reads
and writes its parameters, reads, exports and clears its journals, watches its
readings and configures and calibrates its sensor modules, for terminals,
scripts and batch work. kavrim-sim is a stand-in detector that speaks the same
protocol, for learning the tools and testing without hardware.")
set(CPACK_DEBIAN_SETUP_DESCRIPTION
    "desktop service tool for Kavrim-TEK portable gas detectors
kavrim-setup connects a PC to a Kavrim-TEK portable gas detector over Bluetooth
(a serial port) or Wi-Fi (TCP): it reads and writes its parameters, shows live
readings with graphs, reads, exports and clears its journals, configures and
calibrates the sensor modules of its seven channels and talks to them from a
terminal page. Its interface is in Russian.")

# Every package carries the licence in Debian's machine-readable form and the changelog,
# compressed as Debian does it.
set(KAVRIM_CHANGELOG_GZ ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${KAVRIM_CHANGELOG_GZ}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
    COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" sh ${PROJECT_SOURCE_DIR}/packaging/changelog
            ${KAVRIM_CHANGELOG_GZ}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    VERBATIM)
add_custom_target(kavrim_changelog ALL DEPENDS ${KAVRIM_CHANGELOG_GZ})
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
    string(TOUPPER ${component} upper)
    set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${KAVRIM_CHANGELOG_GZ}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()
# CPack puts the project's one summary before each package's description; each package has its
# own synopsis instead (the first line of the description).
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/KavrimCPackOptions.cmake)
include(CPack)
