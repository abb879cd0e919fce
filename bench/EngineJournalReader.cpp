// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineJournalReader.h"

#include <chrono>

#include "core/base/CriticalSection.h"

namespace kavrim::bench {
namespace {

// Reads a detector's event journal through the engine and times it, playing the part of a window
// that takes notifications from a queue. The constructor subscribes that window, Open probes the
// link and sets the engine idle, and each Read starts the operation and handles notifications
// until the engine reports idle again. Leftover notifications are drained after Open and at the
// end of each Read, because a stale idle notice would end the next read at once.
constexpr std::uint32_t kLoopback = 0x7F000001;
// Only a detector that has stopped answering leaves the queue empty this long: a chunk takes
// 100 ms with fixed pacing, a failed one a few retries of a second or so.
constexpr std::chrono::seconds kNotificationLimit{30};
// The most records the window takes per notification, as a journal page would.
constexpr std::uint32_t kRecordsPerCopy = 256;

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

LinkSettings TcpLink(std::uint16_t port, bool fastExchange) {
    LinkSettings link;
    link.type = LinkSettings::kTcp;
    link.ipv4 = kLoopback;
    link.tcpPort = port;
    link.fastExchange = fastExchange;
    return link;
}

}  // namespace

EngineJournalReader::EngineJournalReader(std::uint16_t port, bool fastExchange,
                                         WindowNotifications notifications)
    : EngineJournalReader(TcpLink(port, fastExchange), notifications) {}

// Both modes subscribe to state changes and to the end of the sequence, since Read answers the one
// and stops on the other. poster_ is declared before engine_, so it exists when the engine
// receives its address and outlives it.
EngineJournalReader::EngineJournalReader(const LinkSettings& link,
                                         WindowNotifications notifications)
    : notifications_(notifications), engine_(&poster_) {
    poster_.AddWindow(kWindow);
    engine_.Subscribe(kWindow, kEngineStateChanged);
    if (notifications == WindowNotifications::kAll) {
        for (const Hook hook : kHooks) {
            engine_.Subscribe(kWindow, HookCode(hook));
        }
    } else {
        engine_.Subscribe(kWindow, kSequenceEnded);
    }
    engine_.SetLinkSettings(link);
}

// The operation is stopped and the link closed before the window is unsubscribed and removed from
// the poster.
EngineJournalReader::~EngineJournalReader() {
    engine_.StopOperation();
    engine_.CloseLink();
    engine_.Unsubscribe(kWindow);
    poster_.RemoveWindow(kWindow);
}

bool EngineJournalReader::Open(std::string& error) {
    if (!engine_.ProbeLink()) {
        error = "the engine cannot open the link or reach the detector";
        return false;
    }
    engine_.SetState(kEngineIdle);
    Drain();
    return true;
}

void EngineJournalReader::Drain() {
    while (poster_.TryTake(kWindow)) {
    }
}

// A refused start, a timeout and a failed exchange set `error`. A read stopped by chunkLimit
// leaves both `completed` false and `error` empty.
EngineRead EngineJournalReader::Read(std::size_t chunkLimit) {
    EngineRead read;
    JournalCursor taken;
    // What a journal page does with the records notification: append what came since.
    const auto takeRecords = [&] {
        // A full slice may mean that more records wait, so copying goes on until a short one: 600
        // records come as 256, 256 and 88. `taken` lives outside the lambda, so the next call
        // continues from there.
        for (;;) {
            const JournalSlice<ModbusJournalRecord> slice =
                engine_.CopyEventJournalRecords(taken, kRecordsPerCopy);
            AppendSensorJournalContent(read.content, taken, slice);
            if (slice.records.size() < kRecordsPerCopy) {
                return;
            }
        }
    };
    const auto start = std::chrono::steady_clock::now();
    if (!engine_.ReadEventJournal()) {
        Drain();
        read.error = "the engine refused to start the read";
        return read;
    }
    for (;;) {
        const std::optional<Notification> notification = poster_.Take(kWindow, kNotificationLimit);
        if (!notification) {
            engine_.StopOperation();
            Drain();
            read.error = "no notification from the engine for a long time";
            return read;
        }
        if (notification->code == kEventJournalProgress) {
            read.progress = engine_.CopyEventJournalProgress();
        }
        if (notification->code == kEventJournalRecords) {
            takeRecords();
            // Measured after the copy, so a chunk's time includes the window's own work.
            read.chunkSeconds.push_back(SecondsSince(start));
            if (chunkLimit > 0 && read.chunkSeconds.size() == chunkLimit) {
                read.seconds = read.chunkSeconds.back();
                engine_.StopOperation();
                Drain();
                read.content.clear();
                return read;
            }
        }
        // The end of the sequence does not end the loop: it is answered here, and the wait goes on
        // until the idle state is announced.
        if (notification->code == kSequenceEnded) {
            engine_.CompleteOperation();
        }
        if (notification->code == kEngineStateChanged && notification->lparam == kEngineIdle) {
            break;
        }
    }
    read.seconds = SecondsSince(start);
    Drain();
    // The engine returns to idle after a failed exchange too, so the link state tells the two
    // endings apart.
    if (engine_.LinkState() != kLinkReady) {
        read.error = "the read failed in an exchange";
        return read;
    }
    read.completed = true;
    // No records notification was subscribed in this mode, so the whole content is copied now,
    // after `seconds` was taken and outside the measured time.
    if (notifications_ == WindowNotifications::kEndOnly) {
        takeRecords();
    }
    return read;
}

}  // namespace kavrim::bench
