# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack itself (CPACK_PROJECT_CONFIG_FILE): each Debian package takes its synopsis from
# the first line of its own description, not the project's summary.
unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
