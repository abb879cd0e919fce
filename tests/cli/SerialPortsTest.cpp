// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/SerialPorts.h"
#include "support/TemporaryFolder.h"

namespace kavrim::cli {
namespace {

// A /dev of files and links: Bluetooth and USB ports in number order, the by-id names with what
// they point to, and only the built-in ports that answer as real ones.
TEST(CliSerialPorts, ListsTheDevicesADetectorCanBeOn) {
    const test::TemporaryFolder dev;
    for (const char* name : {"ttyUSB10", "ttyUSB2", "rfcomm0", "ttyACM0", "ttyS0", "ttyS1",
                             "ttyS12", "tty0", "ttyUSBx", "null", "rfcomm"}) {
        test::WriteFile(dev.Path() / name, "");
    }
    std::filesystem::create_directories(dev.Path() / "serial" / "by-id");
    std::filesystem::create_symlink("../../ttyUSB2",
                                    dev.Path() / "serial" / "by-id" / "usb-adapter-if00-port0");
    const auto realPort = [&](const std::string& path) {
        return path == (dev.Path() / "ttyS1").string();
    };
    const std::vector<SerialPort> ports = FindSerialPorts(dev.Path(), realPort);
    std::vector<std::string> listed;
    for (const SerialPort& port : ports) {
        listed.push_back(port.path.substr(dev.Path().string().size()) +
                         (port.target.empty() ? "" : " -> " + port.target));
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"/rfcomm0", "/ttyUSB2", "/ttyUSB10", "/ttyACM0",
                                                "/serial/by-id/usb-adapter-if00-port0 -> " +
                                                    (dev.Path() / "ttyUSB2").string(),
                                                "/ttyS1"}));
}

}  // namespace
}  // namespace kavrim::cli
