#pragma once

#include <cstdint>

namespace kavrim {

// The operation layer of the engine: the link, the worker thread and every detector and sensor
// operation. Worker code tells the windows about its progress only through these hooks, which
// do nothing here; the Engine turns each into a posted notification.
class SensorModbusInterface {
public:
    SensorModbusInterface() = default;
    virtual ~SensorModbusInterface() = default;
    SensorModbusInterface(const SensorModbusInterface&) = delete;
    SensorModbusInterface& operator=(const SensorModbusInterface&) = delete;

protected:
    virtual void OnSequenceEnded() {}                          // hook 0
    virtual void OnSensorStateChanged() {}                     // hook 1
    virtual void OnDeviceStateChanged() {}                     // hook 2
    virtual void OnDeviceWriteResultChanged() {}               // hook 3
    virtual void OnEventJournalProgress() {}                   // hook 4
    virtual void OnEventJournalRecords() {}                    // hook 5
    virtual void OnMeJournalProgress() {}                      // hook 6
    virtual void OnMeJournalRecords() {}                       // hook 7
    virtual void OnUnusedHook8() {}                            // hook 8
    virtual void OnUnusedHook9() {}                            // hook 9
    virtual void OnPointListChanged() {}                       // hook 10
    virtual void OnIntlogChanged(std::uint32_t records) { (void)records; }        // hook 11
    virtual void OnTerminalExchangeEnded(std::uint32_t entries) { (void)entries; }  // hook 12
};

}  // namespace kavrim
