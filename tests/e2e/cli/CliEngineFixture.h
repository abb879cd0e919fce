// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/RequestTraceReader.h"
#include "support/SimProcess.h"
#include "support/TemporaryFolder.h"

namespace kavrim::e2e {

using Json = nlohmann::json;
using test::ChildProcess;
using test::ProgramRun;
using test::ReadFile;
using test::ReadRequestTrace;
using test::RunProgram;
using test::SimProcess;
using test::SplitLines;
using test::TemporaryFolder;
using test::TracedRequest;
using test::WriteFile;

// The real kavrim-cli against the real kavrim-sim, over TCP or the pseudo-terminal.
class CliAgainstSimBase : public ::testing::Test {
  protected:
    // True for TCP, false for the pseudo-terminal.
    virtual bool UseTcp() const = 0;

    static constexpr const char* kDevicePassword = "Pa55word";
    static constexpr std::int64_t kFixedTime = 1718000000;

    // The detector of these tests: frozen time, a known password, journals of 40 records, a
    // DevEUI, LoRaWAN keys and passwords with known values, a channel whose first threshold is
    // exceeded all the time.
    static Json State();

    // Starts kavrim-sim with State() and `extra` keys replacing its keys; `simOptions` are
    // further options of kavrim-sim (its fault injection).
    void StartSim(const Json& extra = Json::object(),
                  const std::vector<std::string>& simOptions = {});
    void TearDown() override { sim_.reset(); }

    // The link options of this run.
    std::vector<std::string> Link() const;
    // Runs kavrim-cli with the link, the device password in its environment and `words`.
    ProgramRun Cli(const std::vector<std::string>& words,
                   const std::string& devicePassword = kDevicePassword) const;
    // The same with further NAME=value entries in its environment (the sensor passwords).
    ProgramRun CliWithEnvironment(const std::vector<std::string>& words,
                                  const std::vector<std::string>& environment) const;
    std::unique_ptr<ChildProcess> StartCli(const std::vector<std::string>& words) const;
    // kavrim-cli with no link option: the link comes from the environment or the settings.
    ProgramRun CliWithoutLink(const std::vector<std::string>& words,
                              const std::vector<std::string>& environment) const;
    std::uint16_t SimTcpPort() const;
    std::string SimPtyPath() const;

    std::string File(const std::string& name) const { return dir_.File(name); }
    // The user's settings folder of every run: File("config"), empty unless a test writes it, so
    // that the settings of whoever runs the tests stay out.
    std::string ConfigHome() const;
    // The service history of the runs: in the test's folder, never the user's.
    std::string DataHome() const;
    const Json& StartedState() const { return state_; }

  private:
    std::vector<std::string> Arguments(const std::vector<std::string>& words) const;

    TemporaryFolder dir_{"kavrim-cli"};
    Json state_;
    std::unique_ptr<SimProcess> sim_;
};

// The same over the link that the test's parameter names: true for TCP.
class CliAgainstSim : public CliAgainstSimBase, public ::testing::WithParamInterface<bool> {
  protected:
    bool UseTcp() const override { return GetParam(); }
};

}  // namespace kavrim::e2e
