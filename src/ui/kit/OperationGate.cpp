#include "ui/kit/OperationGate.h"

namespace kavrim::ui {

bool MayStart(const Engine& engine, std::int32_t operation) {
    const std::int32_t state = engine.State();
    switch (operation) {
        case kEngineClearJournals:
            // Not during a journal read, unlike the other operations.
            return state == kEngineIdle || state == 3 || state == kEngineMeasurements ||
                   state == 14 || state == kEngineCalibrationLoop || state == kEngineSensorLog;
        default:
            return IsIdleEngineState(state);
    }
}

}  // namespace kavrim::ui
