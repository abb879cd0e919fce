// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/engine/Engine.h"
#include "core/engine/QueueMessagePoster.h"
#include "core/journals/JournalContent.h"

namespace kavrim::bench {

// One event journal read by the engine, timed from the operation's start.
struct EngineRead {
    bool completed = false;            // the sequence ended normally and the engine is idle again
    double seconds = 0;                // to the end, or to the last chunk when stopped after a few
    std::vector<double> chunkSeconds;  // when each chunk's records arrived
    SensorJournalContent content;      // newest first, as the journal page shows them
    JournalProgress progress;          // as the last progress notification left it
    std::string error;
};

// Which notifications the window takes: every one, as the command-line session and the journal
// page do (the progress and records of each chunk among them: the window copies the progress
// and appends the records that came since the last copy), or only the end of the sequence and
// the return to idle (the window then copies the records once), which shows the engine without
// a window woken per chunk.
enum class WindowNotifications { kAll, kEndOnly };

// The engine as the main window drives it, without windows: ReadEventJournal, notifications
// taken from a queue, and 4124 answered with CompleteOperation. One connection to the detector
// for all reads.
class EngineJournalReader {
  public:
    EngineJournalReader(std::uint16_t port, bool fastExchange,
                        WindowNotifications notifications = WindowNotifications::kAll);
    // Any link: the serial one of a pseudo-terminal, for instance.
    EngineJournalReader(const LinkSettings& link, WindowNotifications notifications);
    ~EngineJournalReader();
    EngineJournalReader(const EngineJournalReader&) = delete;
    EngineJournalReader& operator=(const EngineJournalReader&) = delete;

    // Opens the link and, over TCP, connects, as the command-line session does before its first
    // operation.
    bool Open(std::string& error);
    // The whole journal, or with chunkLimit > 0 only that many chunks, after which the
    // operation is stopped (the content is then left empty; needs WindowNotifications::kAll).
    EngineRead Read(std::size_t chunkLimit = 0);

  private:
    static constexpr WindowId kWindow = 1;

    void Drain();

    WindowNotifications notifications_;
    QueueMessagePoster poster_;
    Engine engine_;
};

}  // namespace kavrim::bench
