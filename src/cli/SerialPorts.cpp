// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SerialPorts.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <system_error>

namespace kavrim::cli {
namespace {

// The number after the prefix, or -1 when the rest is not a number.
long NumberAfter(const std::string& name, std::string_view prefix) {
    if (name.size() <= prefix.size() || !name.starts_with(prefix) ||
        name.size() - prefix.size() > 6) {
        return -1;
    }
    const std::string digits = name.substr(prefix.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return -1;
    }
    return std::stol(digits);
}

std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

void AddNumbered(std::vector<SerialPort>& ports, const std::filesystem::path& dev,
                 const std::vector<std::string>& names, std::string_view prefix,
                 const std::function<bool(const std::string&)>& accept) {
    std::vector<std::pair<long, std::string>> found;
    for (const std::string& name : names) {
        const std::string path = (dev / name).string();
        if (const long number = NumberAfter(name, prefix);
            number >= 0 && (!accept || accept(path))) {
            found.emplace_back(number, path);
        }
    }
    std::sort(found.begin(), found.end());
    for (auto& [number, path] : found) {
        ports.push_back({std::move(path), {}});
    }
}

}  // namespace

bool AnswersAsSerialPort(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    serial_struct info{};
    const bool real = ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
    ::close(fd);
    return real;
}

std::vector<SerialPort> FindSerialPorts(const std::filesystem::path& dev,
                                        const std::function<bool(const std::string&)>& isPort) {
    std::vector<SerialPort> ports;
    const std::vector<std::string> names = Names(dev);
    for (const std::string_view prefix : {"rfcomm", "ttyUSB", "ttyACM"}) {
        AddNumbered(ports, dev, names, prefix, {});
    }
    const std::filesystem::path byId = dev / "serial" / "by-id";
    std::vector<std::string> ids = Names(byId);
    std::sort(ids.begin(), ids.end());
    for (const std::string& id : ids) {
        std::error_code error;
        const std::filesystem::path link = byId / id;
        std::filesystem::path target = std::filesystem::read_symlink(link, error);
        if (!error && target.is_relative()) {
            target = (byId / target).lexically_normal();
        }
        ports.push_back({link.string(), error ? std::string() : target.string()});
    }
    AddNumbered(ports, dev, names, "ttyS", isPort);
    return ports;
}

}  // namespace kavrim::cli
