// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace kavrim {

// The detector parameters a parameter profile holds, one member per profile key, named after it
// (`sensorsMask` holds "SensorsMask"). A new profile holds the defaults of the parameter table
// (DeviceParameters.h), passwords and keys included.
struct DeviceProfile {
    DeviceProfile();

    std::int32_t sensorsMask;  // bit 0 = channel 1
    std::int32_t timezone;     // seconds east of UTC
    std::int32_t language;     // 0 Russian, 1 English
    std::int32_t theme;        // 0 light, 1 dark
    std::int32_t autoc;        // automatic calibration at start
    std::int32_t mePeriod;     // s
    std::int32_t storePeriod;  // s
    std::int32_t sound;        // alarm bits: threshold 1, threshold 2, faults, low battery
    std::int32_t vibro;        // 0 off, 1 at normal charge, 2 always
    std::int32_t signalsCancel;
    std::int32_t environment;  // analysis bits: temperature, humidity, pressure
    std::int32_t sleep;        // min, 0 never
    std::int32_t brightness;
    std::int32_t screenAuto;
    std::int32_t lopoBrightness;
    std::int32_t gnssEnable;
    std::int32_t gnssTc;
    std::int32_t commMode;  // 0 WiFi, 1 Bluetooth
    std::string commName;
    std::int32_t commTimeout;  // s, 0 none
    std::int32_t rfPower;
    std::string wiFiSsid;
    std::string wiFiPass;
    std::string deviceIp;
    std::int32_t devicePort;
    std::string mqttUser;
    std::string mqttPassword;
    std::string mqttIp;
    std::int32_t mqttPort;
    std::int32_t mqttQos;
    std::string mqttTopic;
    std::int32_t loRaMode;  // 0 off, 1 transmit, 2 transmit and receive alerts
    std::int32_t loRaRegion;
    std::int32_t loRaActivation;  // 0 OTAA, 1 ABP
    std::string loRaDevAddr;      // hexadecimal digits
    std::string loRaJoinEui;
    std::string loRaAppKey;
    std::string loRaNwkKey;
    std::int32_t loRaTxPeriod;  // s
    std::int32_t loRaDataRate;  // 0 adaptive, n = DR(n-1)

    friend bool operator==(const DeviceProfile&, const DeviceProfile&) = default;
};

}  // namespace kavrim
