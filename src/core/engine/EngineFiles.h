// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
};

}  // namespace kavrim
