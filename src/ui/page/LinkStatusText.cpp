// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/page/LinkStatusText.h"

#include <array>

namespace kavrim::ui {
namespace {

struct StateText {
    LinkState linkState;
    const char* text;
};

constexpr const char* kReading = "Производится чтение...";

constexpr std::array<StateText, 12> kTexts = {{
    {kLinkNoPort, "В настройках приложения не задан порт обмена!"},
    {kLinkOpenFailed, "Нет доступа к порту обмена! Порт отсутствует или занят другим приложением."},
    {kLinkFailed, "Ошибка обмена! Прибор не подключен или не отвечает."},
    {kSeqReadSensorParameters, kReading},
    {kSeqReadEventJournal, kReading},
    {kSeqReadMeasurementJournal, kReading},
    {kSeqReadDeviceParameters, kReading},
    {kSeqMeasurements, kReading},
    {kSeqRereadSensor, kReading},
    {kSeqCalibrationLoop, kReading},
    {kSeqReadSensorValue, kReading},
    {kSeqSensorLog, kReading},
}};

}  // namespace

QString LinkStateText(LinkState linkState) {
    for (const StateText& entry : kTexts) {
        if (entry.linkState == linkState) {
            return QString::fromUtf8(entry.text);
        }
    }
    return {};
}

bool IsLinkFailure(LinkState linkState) {
    return linkState == kLinkNoPort || linkState == kLinkOpenFailed || linkState == kLinkFailed;
}

}  // namespace kavrim::ui
