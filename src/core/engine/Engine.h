#pragma once

#include "core/engine/NotificationCodes.h"
#include "core/engine/NotificationMap.h"
#include "core/engine/SensorModbusInterface.h"

namespace kavrim {

// The one object through which every window reaches the detector: the notification map and the
// operation layer in one. Each hook posts its notification code with lparam 0.
class Engine : public NotificationMap, public SensorModbusInterface {
public:
    explicit Engine(MessagePoster* poster = nullptr) : NotificationMap(poster) {}
    ~Engine() override = default;

protected:
    void OnSequenceEnded() override { PostHook(0); }
    void OnSensorStateChanged() override { PostHook(1); }
    void OnDeviceStateChanged() override { PostHook(2); }
    void OnDeviceWriteResultChanged() override { PostHook(3); }
    void OnEventJournalProgress() override { PostHook(4); }
    void OnEventJournalRecords() override { PostHook(5); }
    void OnMeJournalProgress() override { PostHook(6); }
    void OnMeJournalRecords() override { PostHook(7); }
    void OnUnusedHook8() override { PostHook(8); }
    void OnUnusedHook9() override { PostHook(9); }
    void OnPointListChanged() override { PostHook(10); }
    void OnIntlogChanged(std::uint32_t records) override { PostHook(11, records); }
    void OnTerminalExchangeEnded(std::uint32_t entries) override { PostHook(12, entries); }

private:
    void PostHook(int hook, std::uint32_t wparam = 0) { Post(HookCode(hook), wparam, 0); }
};

}  // namespace kavrim
