// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "core/history/Sqlite.h"

namespace kavrim {

// The schema's steps: step n takes a file of version n - 1 to version n. A step is never
// changed once released; a later version adds a step.
std::string_view HistorySchemaStep(int version);
int HistorySchemaVersion();

// Brings the file on `db` to the current schema in one transaction: a new (empty) file is made
// a history file, an older one is migrated. False with a message for the user when the file is
// not a history database, is newer than this program, or cannot be changed; the file is then
// left untouched.
bool PrepareHistorySchema(SqliteConnection& db, std::int32_t applicationId, std::string& error);

// Applies steps up to `version` only (tests make files of earlier versions with it).
bool MigrateHistorySchema(SqliteConnection& db, std::int32_t applicationId, int version,
                          std::string& error);

}  // namespace kavrim
