// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/HistoryContinuations.h"

namespace kavrim {

// Asks the history for each detector's journal tail and turns it into a continuation with the
// serial, the ring's place and the newest archived record. A detector without a tail is passed
// over, so the result can be shorter than the detector list. A tail without a newest record still
// gives a continuation.
std::vector<JournalContinuation> JournalContinuations(ServiceHistory& history,
                                                      HistoryJournal journal) {
    std::vector<JournalContinuation> continuations;
    for (const HistoryDetector& detector : history.Detectors()) {
        const std::optional<JournalTail> tail = history.Tail(detector.serial, journal);
        if (!tail) {
            continue;
        }
        JournalContinuation continuation;
        continuation.serial = detector.serial;
        continuation.oldest = tail->ring.oldest;
        continuation.write = tail->ring.write;
        continuation.capacity = tail->ring.capacity;
        if (tail->newestEvent) {
            continuation.newestEvent = tail->newestEvent->record;
        }
        if (tail->newestMeasurement) {
            continuation.newestMeasurement = tail->newestMeasurement->record;
        }
        continuations.push_back(std::move(continuation));
    }
    return continuations;
}

}  // namespace kavrim
