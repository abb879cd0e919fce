// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "core/calibration/LoopLog.h"
#include "core/measurements/MeasurementLog.h"

namespace kavrim {

// The files the worker writes, kept out of the records and guarded by a lock of their own: the
// worker formats a line under the data lock and writes it after letting go, so that the window
// thread, which takes the data lock for every copy, never waits on the disk. The two locks are
// never held together.
struct EngineFiles {
    LoopLogFile loopLog;  // the calibration loop's file, while its request asks to write
    MeasurementLog measurementLog;
    // A line that could not be written closes its file, and the run goes on without it: the
    // system's error number of that write, until the file is asked for anew.
    std::optional<int> loopLogError;
    std::optional<int> measurementLogError;
};

}  // namespace kavrim
