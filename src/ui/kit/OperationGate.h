#pragma once

#include <cstdint>

#include "core/engine/Engine.h"

namespace kavrim::ui {

// Whether the operation that runs in engine state `operation` (kEngineReadDeviceParameters,
// kEngineClearJournals, ...) may start now: what the pages ask before they start one and when
// they enable its command. The one place of the window layer that knows in which engine states
// an operation may start.
bool MayStart(const Engine& engine, std::int32_t operation);

}  // namespace kavrim::ui
