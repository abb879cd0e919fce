// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/base/ManualResetEvent.h"
#include "core/base/Pacing.h"

namespace kavrim {

// A byte link to the detector. The protocol layers above only write whole blocks and read
// whatever has arrived; framing, timing and retries are theirs.
class IConnector : public ReadableSource {
  public:
    virtual ~IConnector() = default;

    virtual void Close() = 0;
    // True when every byte was handed over. `unit` chooses the TCP endpoint; serial ignores it.
    [[nodiscard]] virtual bool Write(std::uint8_t unit, const std::uint8_t* bytes,
                                     std::size_t count) = 0;
    // True when the read succeeded, possibly with 0 bytes; `received` says how many arrived.
    [[nodiscard]] virtual bool Read(std::uint8_t unit, std::uint8_t* buffer, std::size_t capacity,
                                    std::size_t& received) = 0;
    // Only what has arrived by now, without waiting for the line to fall silent: for a reader
    // that waits for bytes itself and knows when its answer is whole (a text line's CR LF).
    // Where the link has no such wait, the same as Read.
    [[nodiscard]] virtual bool ReadArrived(std::uint8_t unit, std::uint8_t* buffer,
                                           std::size_t capacity, std::size_t& received) {
        return Read(unit, buffer, capacity, received);
    }
    virtual void PurgeInput() = 0;

    virtual bool IsSerial() const = 0;

    // The worker's stop event: a connect or a send that would wait gives up once it is set.
    // None: nothing cuts them short.
    void SetStopEvent(const ManualResetEvent* stop) { stop_ = stop; }

  protected:
    bool StopRequested() const { return stop_ != nullptr && stop_->IsSet(); }

  private:
    const ManualResetEvent* stop_ = nullptr;
};

}  // namespace kavrim
