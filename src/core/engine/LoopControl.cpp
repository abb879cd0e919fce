// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration loop's side of the operation layer: the live request, the queued calibration,
// the loop file and the point list, as the window thread changes them while the loop runs.
#include "core/engine/SensorModbusInterface.h"
#include "core/sensorproto/SensorWriteCodes.h"

namespace kavrim {

bool SensorModbusInterface::IsLoopBusy() const {
    if (context_.LinkState() != kSeqCalibrationLoop) {
        return false;
    }
    return context_.Locked([](const EngineRecords& records) {
        return records.loopRequest.cyclic && records.queuedCalibration.code != 0;
    });
}

void SensorModbusInterface::ClearPoints() {
    context_.Locked([](EngineRecords& records) { records.points.Clear(); });
    Notify(Hook::kPointListChanged);
}

void SensorModbusInterface::StopLoopFile() {
    context_.Locked([](EngineRecords& records) { records.loopRequest.writeToFile = false; });
    context_.WithFiles([](EngineFiles& files) {
        files.loopLog.Close();
        files.loopLogError.reset();
    });
}

std::optional<int> SensorModbusInterface::LoopFileError() const {
    return context_.WithFiles([](const EngineFiles& files) { return files.loopLogError; });
}

bool SensorModbusInterface::IsLoopFileOpen() const {
    return context_.WithFiles([](const EngineFiles& files) { return files.loopLog.IsOpen(); });
}

bool SensorModbusInterface::TakeLoopRequest(const LoopMeasurementRequest& request) {
    const kavrim::LinkState linkState = context_.LinkState();
    if (!IsLinkReady(linkState) && linkState != kSeqCalibrationLoop) {
        return false;
    }
    context_.Locked([&](EngineRecords& records) {
        records.loopRequest = request;
        records.queuedCalibration.code = 0;
    });
    // An open file stays open, with its path, while requests go on asking to write; a file that
    // cannot be opened stays closed and the loop runs without it.
    // A file whose write failed is not opened again (which would empty it) until a request
    // has stopped asking for it.
    context_.WithFiles([&](EngineFiles& files) {
        if (!request.writeToFile) {
            files.loopLog.Close();
            files.loopLogError.reset();
        } else if (!files.loopLog.IsOpen() && !files.loopLogError) {
            (void)files.loopLog.Open(request.filePath);
        }
    });
    return true;
}

bool SensorModbusInterface::OfferLoopRequest(const LoopMeasurementRequest& request) {
    if (!TakeLoopRequest(request)) {
        return false;
    }
    if (context_.LinkState() != kSeqCalibrationLoop) {
        StartWorker(kSeqCalibrationLoop);
    }
    return true;
}

void SensorModbusInterface::StopLoop(const LoopMeasurementRequest& request) {
    if (context_.LinkState() == kSeqCalibrationLoop) {
        StopWorker();
    }
    context_.Locked([&](EngineRecords& records) {
        records.loopRequest = request;
        records.queuedCalibration.code = 0;
    });
    context_.WithFiles([](EngineFiles& files) { files.loopLog.Close(); });
}

bool SensorModbusInterface::QueueCalibration(const SensorWriteRequest& request) {
    if (context_.LinkState() != kSeqCalibrationLoop) {
        return false;
    }
    const bool queued = context_.Locked([&](EngineRecords& records) {
        if (!records.loopRequest.cyclic) {
            return false;
        }
        records.queuedCalibration = request;
        return true;
    });
    if (queued) {
        Notify(Hook::kSequenceEnded);  // the panels look at their buttons again
    }
    return queued;
}

}  // namespace kavrim
