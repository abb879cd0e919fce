// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/page/LinkStatusText.h"

#include <array>
#include <set>
#include <string>

#include "core/engine/EngineStates.h"
#include "core/modbus/DetectorRegisters.h"
#include "core/modbus/LinkFailureText.h"
#include "core/modbus/ModbusFrame.h"

namespace kavrim::ui {
namespace {

// Turns link states into the Russian texts of the status line and finds the widest text that line
// must hold. LinkStateText looks a state up in kTexts, and IsLinkFailure separates the three
// failures from the rest. LongestLinkStatus runs the other functions over the possible states,
// results and the retry note, so a text added to the table is measured without further changes.
struct StateText {
    LinkState linkState;
    const char* text;
};

constexpr const char* kReading = "Производится чтение...";

// The array size must match the number of rows: with fewer rows, the remaining entries would have
// a null text.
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
    // A state not in the table gives an empty string, which callers must expect.
    return {};
}

bool IsLinkFailure(LinkState linkState) {
    return linkState == kLinkNoPort || linkState == kLinkOpenFailed || linkState == kLinkFailed;
}

namespace {

// Used only for measuring, as the widest two-digit wait; PollRetryNote itself does not limit its
// argument.
constexpr int MaxRetrySeconds() {
    return 99;
}

}  // namespace

QString PollRetryNote(int seconds) {
    return QStringLiteral("Повтор опроса через %1 с").arg(seconds);
}

QString FailureText(const QString& text, const QTime& time) {
    return time.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + text;
}

QString LongestLinkStatus(const QFontMetrics& metrics) {
    // Each text measured once: the window measures this at its start, and most of the failed
    // exchanges' results below read alike.
    struct Longest {
        QString text;
        // Below any real width, so the first text is taken even if it is empty and 0 wide.
        int width = -1;
    };
    Longest now;
    Longest failure;
    const auto keepLonger = [&](Longest& longest, const QString& text) {
        const int width = metrics.horizontalAdvance(text);
        if (width > longest.width) {
            longest = {text, width};
        }
    };
    // Walks the states as consecutive integers, so a state outside kLinkClosed to kLastSequence
    // would not be measured. Failure texts compete for the second line, the others for the first.
    for (std::int32_t state = kLinkClosed; state <= kLastSequence; ++state) {
        const auto link = static_cast<LinkState>(state);
        keepLonger(IsLinkFailure(link) ? failure : now, LinkStateText(link));
    }
    // Every result a failed exchange can have, the refused unlock among them.
    std::set<std::string> failures;
    // 256 results at two addresses make 512 calls; the set keeps each different text once.
    for (int result = 0; result <= 0xFF; ++result) {
        for (const std::uint16_t address : {std::uint16_t{0}, detector::kAccess}) {
            ExchangeRecord exchange;
            exchange.kind = ExchangeRecord::Kind::kRegisters;
            exchange.function = modbus::kWriteMultipleRegisters;
            exchange.address = address;
            exchange.result = static_cast<std::uint8_t>(result);
            failures.insert(LinkFailureText(exchange));
        }
    }
    for (const std::string& text : failures) {
        keepLonger(failure, QString::fromStdString(text));
    }
    // The retry note stands where "reading" stands: polling waits, or it runs.
    keepLonger(now, PollRetryNote(MaxRetrySeconds()));
    // Midnight stands in for the time. It must be a valid QTime, since an invalid one formats as
    // an empty string and the line would come out too short.
    return now.text + QLatin1Char('\n') + FailureText(failure.text, QTime(0, 0));
}

}  // namespace kavrim::ui
