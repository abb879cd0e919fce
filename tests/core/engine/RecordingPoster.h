// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <set>
#include <vector>

#include "core/engine/MessagePoster.h"

namespace kavrim::test {

// Windows that record what is posted to them, in posting order across all windows.
class RecordingPoster final : public MessagePoster {
  public:
    struct Delivery {
        WindowId window;
        Notification notification;
    };

    void Open(WindowId window) { windows_.insert(window); }
    // Deliveries already recorded for the window stay in the list.
    void Destroy(WindowId window) { windows_.erase(window); }

    bool IsWindow(WindowId window) const override { return windows_.count(window) != 0; }
    // Records without asking IsWindow, so a post to a window never opened or already destroyed
    // shows up too.
    void Post(WindowId window, const Notification& notification) override {
        deliveries_.push_back({window, notification});
    }

    const std::vector<Delivery>& Deliveries() const { return deliveries_; }
    // One entry for each delivery, repeats kept: posts to windows 1, 2 and 1 give {1, 2, 1}.
    std::vector<WindowId> Receivers() const {
        std::vector<WindowId> receivers;
        for (const Delivery& delivery : deliveries_) {
            receivers.push_back(delivery.window);
        }
        return receivers;
    }

  private:
    std::set<WindowId> windows_;
    std::vector<Delivery> deliveries_;
};

}  // namespace kavrim::test
