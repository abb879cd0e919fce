// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/cli/CliEngineFixture.h"

namespace kavrim::e2e {

// Starts the simulator from a JSON state file and runs the client against it, each as a process of
// its own. StartSim has to come first: it leaves the simulator in sim_, where Link finds the port
// or terminal path. Arguments puts those link options ahead of the command's words, and the
// launching methods add the environment. Each launch points the settings and data folders into the
// test's temporary folder, which keeps runs apart from the user's files. CliWithoutLink alone
// passes the words without link options.
Json CliAgainstSimBase::State() {
    return {
        {"fixed_time", kFixedTime},
        {"device_password", kDevicePassword},
        {"dev_eui", "00a1b2c3d4e5f607"},
        {"communication", {{"WiFiPass", "wifi-secret"}, {"MqttPassword", "mqtt-secret"}}},
        {"lorawan",
         {{"LoRaDevAddr", 0x0026ABCD},
          {"LoRaJoinEUI", "70b3d57ed0000001"},
          {"LoRaAppKey", "00112233445566778899aabbccddeeff"},
          {"LoRaNwkKey", "ffeeddccbbaa99887766554433221100"}}},
        {"channels", {{{"channel", 1}, {"upper_threshold_1", 0}}}},
        {"event_journal", {{"capacity", 100}, {"records", 40}}},
        {"measurement_journal", {{"capacity", 100}, {"records", 40}}},
    };
}

// Returns void because ASSERT_TRUE can be used only in such a function.
void CliAgainstSimBase::StartSim(const Json& extra, const std::vector<std::string>& simOptions) {
    state_ = State();
    for (const auto& [key, value] : extra.items()) {
        // Replaces a whole top-level key without merging: an extra "communication" holding only
        // WiFiPass also drops the MqttPassword of State().
        state_[key] = value;
    }
    WriteFile(File("state.json"), state_.dump());
    // Port 0 lets the system pick a free port, so tests running side by side do not collide. Both
    // links are opened in each run, and UseTcp decides which one the client gets.
    std::vector<std::string> args{"--tcp-port", "0", "--pty"};
    args.insert(args.end(), {"--state", File("state.json"), "--trace", File("trace.jsonl")});
    args.insert(args.end(), simOptions.begin(), simOptions.end());
    sim_ = std::make_unique<SimProcess>(args);
    ASSERT_TRUE(sim_->Started()) << sim_->Error();
}

std::string CliAgainstSimBase::ConfigHome() const {
    return "XDG_CONFIG_HOME=" + File("config");
}

std::string CliAgainstSimBase::DataHome() const {
    return "XDG_DATA_HOME=" + File("data");
}

std::vector<std::string> CliAgainstSimBase::Link() const {
    if (UseTcp()) {
        // The port is known only once the simulator runs, so it is asked for here on each call.
        return {"--tcp", "127.0.0.1:" + std::to_string(sim_->TcpPort()), "--fast"};
    }
    return {"--serial", sim_->PtyPath(), "--fast"};
}

std::vector<std::string> CliAgainstSimBase::Arguments(const std::vector<std::string>& words) const {
    std::vector<std::string> args = Link();
    args.insert(args.end(), words.begin(), words.end());
    return args;
}

ProgramRun CliAgainstSimBase::Cli(const std::vector<std::string>& words,
                                  const std::string& devicePassword) const {
    return RunProgram(KAVRIM_CLI_PATH, Arguments(words),
                      {"KAVRIM_DEVICE_PASSWORD=" + devicePassword, ConfigHome(), DataHome()});
}

ProgramRun CliAgainstSimBase::CliWithEnvironment(
    const std::vector<std::string>& words, const std::vector<std::string>& environment) const {
    std::vector<std::string> all = {std::string("KAVRIM_DEVICE_PASSWORD=") + kDevicePassword,
                                    ConfigHome(), DataHome()};
    all.insert(all.end(), environment.begin(), environment.end());
    return RunProgram(KAVRIM_CLI_PATH, Arguments(words), all);
}

// The caller owns the process and gets it without an exit code or collected output, unlike the
// ProgramRun of Cli.
std::unique_ptr<ChildProcess> CliAgainstSimBase::StartCli(
    const std::vector<std::string>& words) const {
    return std::make_unique<ChildProcess>(
        KAVRIM_CLI_PATH, Arguments(words),
        std::vector<std::string>{std::string("KAVRIM_DEVICE_PASSWORD=") + kDevicePassword,
                                 ConfigHome(), DataHome()});
}

ProgramRun CliAgainstSimBase::CliWithoutLink(const std::vector<std::string>& words,
                                             const std::vector<std::string>& environment) const {
    std::vector<std::string> all = {std::string("KAVRIM_DEVICE_PASSWORD=") + kDevicePassword,
                                    ConfigHome(), DataHome(), "KAVRIM_LINK="};
    all.insert(all.end(), environment.begin(), environment.end());
    return RunProgram(KAVRIM_CLI_PATH, words, all);
}

// Needs a started simulator: sim_ is null before StartSim and again after TearDown.
std::uint16_t CliAgainstSimBase::SimTcpPort() const {
    return sim_->TcpPort();
}

std::string CliAgainstSimBase::SimPtyPath() const {
    return sim_->PtyPath();
}

}  // namespace kavrim::e2e
