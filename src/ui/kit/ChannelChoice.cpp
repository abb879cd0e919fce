// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/ChannelChoice.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVariant>
#include <vector>

#include "core/sensorproto/SensorChannelSelection.h"

namespace kavrim::ui {
namespace {

// The mask the list was built for, kept on the list itself; -1 before the mask is known.
constexpr const char* kShownMask = "kavrimChannelMask";
constexpr qlonglong kUnknownMask = -1;

std::vector<SensorChannelEntry> EntriesFor(qlonglong mask) {
    if (mask == kUnknownMask) {
        std::vector<SensorChannelEntry> all;
        for (int index = 0; index < 7; ++index) {
            all.push_back({index, index + 1, true});
        }
        return all;
    }
    return SensorChannelEntries(static_cast<std::uint32_t>(mask));
}

}  // namespace

std::optional<std::uint32_t> ChannelMaskOf(const DeviceState& state) {
    if (!state.commonValid) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(GetCommonField(state.common, CommonField::kSensorsMask));
}

bool ShowChannels(QComboBox& list, std::optional<std::uint32_t> channelMask) {
    const QVariant shown = list.property(kShownMask);
    if (shown.isValid() && (!channelMask || shown.toLongLong() == *channelMask)) {
        return false;
    }
    const qlonglong mask = channelMask ? static_cast<qlonglong>(*channelMask) : kUnknownMask;
    const int before = list.currentIndex();
    const std::vector<SensorChannelEntry> entries = EntriesFor(mask);
    const QSignalBlocker quiet(&list);
    list.clear();
    for (const SensorChannelEntry& entry : entries) {
        const QString number = QString::number(entry.channel);
        list.addItem(entry.reachable ? number : number + QStringLiteral(" (недоступен)"));
        auto* model = qobject_cast<QStandardItemModel*>(list.model());
        if (model != nullptr && !entry.reachable) {
            model->item(entry.index)->setEnabled(false);
        }
    }
    // The same index where it still reaches its module, else the first that does.
    const auto reachable = [&](int index) {
        return index >= 0 && index < static_cast<int>(entries.size()) &&
               entries[static_cast<std::size_t>(index)].reachable;
    };
    int chosen = reachable(before) ? before : 0;
    for (int index = 0; !reachable(chosen) && index < static_cast<int>(entries.size()); ++index) {
        chosen = reachable(index) ? index : chosen;
    }
    list.setCurrentIndex(entries.empty() ? -1 : chosen);
    list.setProperty(kShownMask, mask);
    // The popup shows the marked entries whole, wider than the closed list if need be.
    list.view()->setMinimumWidth(list.view()->sizeHintForColumn(0) + 8);
    return list.currentIndex() != before;
}

}  // namespace kavrim::ui
