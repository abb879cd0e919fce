# One Debian package with the three programs, the defaults file, the desktop file and the icon:
#   cmake --build build --target package    (or: cd build && cpack -G DEB)
# The test command builds it and checks what it holds (scripts/check-package.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavrim-setup)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kavrim-TEK Setup developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "An engineer connects a PC to a Kavrim-TEK portable gas detector over Bluetooth (a serial
port) or WiFi (TCP) and reads and writes its parameters, watches live readings, reads,
exports and clears its journals and configures its sensor modules: kavrim-setup, the desktop
tool; kavrim-cli, the same for scripts and batch work; kavrim-sim, a stand-in detector.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kavrim-TEK Setup developers <kavrim-setup@example.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the programs link (Qt, libsodium, the C++ runtime) as dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
