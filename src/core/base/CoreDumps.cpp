// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/CoreDumps.h"

#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include "core/base/Log.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAVRIM_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KAVRIM_LEAK_CHECKED 1
#endif

namespace kavrim {

void KeepSecretsOutOfCoreDumps() {
#if defined(__linux__) && !defined(KAVRIM_LEAK_CHECKED)
    if (::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) {
        LogWarning("core dumps could not be turned off");
    }
#endif
}

}  // namespace kavrim
