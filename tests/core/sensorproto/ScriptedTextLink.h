// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/base/Clock.h"
#include "core/base/Pacing.h"
#include "core/sensorproto/ModbusAsciiMaster.h"
#include "support/ScriptedConnector.h"

namespace kavrim::test {

enum class Link { kSerial, kTcp };

// The text link on a scripted detector and a virtual clock: retries cost no real time.
class ScriptedTextLinkTest : public ::testing::Test {
  protected:
    ScriptedConnector& UseLink(Link link, PacingMode mode = PacingMode::kFixed) {
        auto connector = std::make_unique<ScriptedConnector>(clock_, link == Link::kSerial);
        link_ = connector.get();
        master_.Attach(std::move(connector));
        master_.GetPacing().SetMode(mode);
        return *link_;
    }

    // The detector answers the next request with `line` (CR LF added) after 10 ms.
    void AnswerLine(const std::string& line) { link_->ReplyWhole(BytesOf(line + "\r\n")); }

    VirtualClock clock_;
    ModbusAsciiMaster master_{Pacing(clock_)};
    ScriptedConnector* link_ = nullptr;
};

}  // namespace kavrim::test
