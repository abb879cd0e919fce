// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../modbus/ModbusTestFrames.h"
#include "core/base/Clock.h"
#include "core/engine/WorkerContext.h"
#include "support/ScriptedConnector.h"

namespace kavrim::test {

// The hooks a sequence called, by number, in order.
class RecordingHooks final : public WorkerHooks {
  public:
    std::vector<int> hooks;

  private:
    void Deliver(Hook hook, std::uint32_t /*value*/) override {
        hooks.push_back(static_cast<int>(hook));
    }
};

// A worker context on a scripted serial detector (unit 1) and a virtual clock: a sequence module
// runs on the test's thread, and retries, pauses and polls cost no real time.
class ScriptedWorker {
  public:
    static constexpr std::uint8_t kUnit = 1;

    ScriptedWorker() {
        context.UseClock(clock);
        auto connector = std::make_unique<ScriptedConnector>(clock, true);
        link = connector.get();
        context.Master().Attach(std::move(connector));
        context.Master().GetPacing().SetMode(PacingMode::kFast);
        context.Locked([](EngineRecords& records) { records.passwords.device = "Pa55word"; });
    }

    // Runs `sequence` as the worker would, with its link state set.
    void Run(void (*sequence)(WorkerContext&), LinkState linkState) {
        context.SetLinkState(linkState);
        sequence(context);
    }

    void AnswerLine(const std::string& line) { link->ReplyWhole(BytesOf(line + "\r\n")); }
    void AnswerIdentification() { AnswerLine("@IAID 1"); }
    void AnswerRead(const Bytes& image) { link->ReplyWhole(RtuFrame(kUnit, ReadAnswerPdu(image))); }
    void AnswerWrite(std::uint16_t address, std::uint16_t registers) {
        link->ReplyWhole(
            RtuFrame(kUnit, EchoPdu(modbus::kWriteMultipleRegisters, address, registers)));
    }
    void AnswerException(std::uint8_t function, std::uint8_t code) {
        link->ReplyWhole(RtuFrame(kUnit, {static_cast<std::uint8_t>(function | 0x80), code}));
    }

    // The Modbus requests written, as (function, address); text lines as (0, 0).
    struct Request {
        std::uint8_t function;
        std::uint16_t address;
        bool operator==(const Request&) const = default;
    };
    std::vector<Request> Requests() const {
        std::vector<Request> requests;
        for (const auto& write : link->Writes()) {
            const Bytes& b = write.bytes;
            if (!b.empty() && b[0] == '@') {
                requests.push_back({0, 0});
            } else if (b.size() >= 4) {
                requests.push_back({b[1], static_cast<std::uint16_t>(b[2] << 8 | b[3])});
            }
        }
        return requests;
    }

    VirtualClock clock;
    RecordingHooks hooks;
    WorkerContext context{hooks};
    ScriptedConnector* link = nullptr;
};

}  // namespace kavrim::test
