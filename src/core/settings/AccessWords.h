// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/records/AccessPasswords.h"
#include "core/settings/KeyValueStore.h"

namespace kavrim {

// Section "Words" of the settings store: the three access passwords, kept protected. A missing
// password takes the default of the defaults file installed with the program.
AccessPasswords DefaultAccessPasswords();
AccessPasswords ReadAccessPasswords(const KeyValueStore& store);
void WriteAccessPasswords(KeyValueStore& store, const AccessPasswords& passwords);

}  // namespace kavrim
