// SPDX-License-Identifier: GPL-3.0-or-later
// What a script relies on in kavrim-cli's command line: the link chosen without options, the
// forms of addresses and device names, the groups of commands, the messages of a failed open.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "cli/CommandLine.h"
#include "cli/CommandTable.h"
#include "cli/InProcessCli.h"
#include "cli/LinkOpener.h"
#include "cli/RunCommandLine.h"
#include "support/TemporaryFolder.h"

namespace kavrim::cli {
namespace {

// In rows with valid false, host and port are fillers that are not compared.
struct HostCase {
    std::string text;
    bool valid;
    std::string host;
    std::uint16_t port;
};

TEST(CliHostPort, TakesNamesIpv4AndIpv6WithOrWithoutAPort) {
    // Without a port the result is 502. An address with several colons and no brackets is taken
    // whole as the host, so ::1 keeps the default port, and a port after IPv6 needs brackets.
    // After the closing bracket only the end or a colon with a port is accepted, hence [::1]5020
    // fails. Ports 0 and 65536 lie just outside the range 1 to 65535.
    const HostCase cases[] = {
        {"192.168.4.100", true, "192.168.4.100", 502},
        {"192.168.4.100:5020", true, "192.168.4.100", 5020},
        {"detector.local:502", true, "detector.local", 502},
        {"[::1]:5020", true, "::1", 5020},
        {"[fe80::1%eth0]:502", true, "fe80::1%eth0", 502},
        {"[::1]", true, "::1", 502},
        {"::1", true, "::1", 502},
        {"2001:db8::5", true, "2001:db8::5", 502},
        {"[::1", false, "", 0},
        {"[::1]5020", false, "", 0},
        {"[::1]:", false, "", 0},
        {"[]:502", false, "", 0},
        {"host:", false, "", 0},
        {":502", false, "", 0},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
    };
    for (const HostCase& c : cases) {
        // Fresh options for each row, so a host or port left by an earlier row cannot make a later
        // one pass.
        LinkOptions link;
        EXPECT_EQ(ParseHostPort(c.text, link), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(link.host, c.host) << c.text;
            EXPECT_EQ(link.port, c.port) << c.text;
        }
    }
}

TEST(CliSerialDevice, ShortNamesAreUnderDev) {
    // A slash inside the name does not make it a path: pts/3 still goes under /dev. Names that
    // begin with /, ./ or ../ stay as they are.
    const std::pair<std::string, std::string> cases[] = {
        {"ttyUSB0", "/dev/ttyUSB0"},      {"rfcomm0", "/dev/rfcomm0"}, {"pts/3", "/dev/pts/3"},
        {"/dev/ttyACM0", "/dev/ttyACM0"}, {"./my-pty", "./my-pty"},    {"../my-pty", "../my-pty"},
    };
    for (const auto& [name, path] : cases) {
        EXPECT_EQ(SerialDevicePath(name), path) << name;
    }
}

TEST(CliSerialDevice, LackOfPermissionNamesTheDialoutGroup) {
    // Only the hint is looked for here, while the ENOENT message below is compared whole,
    // including the system's own error text.
    EXPECT_NE(SerialOpenError("/dev/ttyUSB0", EACCES).find("group dialout"), std::string::npos);
    EXPECT_EQ(SerialOpenError("/dev/ttyUSB0", ENOENT),
              "cannot open serial device '/dev/ttyUSB0': No such file or directory");
}

TEST(CliLinkText, TakesTcpAndSerial) {
    LinkOptions tcp;
    ASSERT_TRUE(ParseLinkText("tcp:[::1]:5020", tcp));
    EXPECT_EQ(tcp.kind, LinkOptions::Kind::kTcp);
    EXPECT_EQ(tcp.host, "::1");
    EXPECT_EQ(tcp.port, 5020);
    LinkOptions serial;
    ASSERT_TRUE(ParseLinkText("serial:rfcomm0", serial));
    EXPECT_EQ(serial.kind, LinkOptions::Kind::kSerial);
    EXPECT_EQ(serial.device, "/dev/rfcomm0");
    // The bare address is refused although ParseHostPort accepts it: a link text needs its tcp: or
    // serial: prefix.
    for (const char* bad : {"", "tcp:", "serial:", "udp:host", "192.168.4.100"}) {
        LinkOptions link;
        EXPECT_FALSE(ParseLinkText(bad, link)) << bad;
    }
}

// Sets an environment variable for one test and takes it away again.
class ScopedVariable {
  public:
    // The name is kept as a pointer and must outlive this object; the tests pass literals. The old
    // value is copied, since setenv may invalidate what getenv returned.
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        // The optional tells a variable that was unset from one that was set to an empty text, and
        // each is put back as it was.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// Nothing listens on 127.0.0.1:1, so each run ends at the connect, having said which link it
// chose and why (-v).
TEST(CliDefaultLink, ComesFromTheVariableThenFromTheDesktopToolsSettings) {
    // Declared before the variable that points to it, so it is destroyed after it: XDG_CONFIG_HOME
    // is restored while the folder still exists.
    const test::TemporaryFolder config;
    const ScopedVariable home("XDG_CONFIG_HOME", config.Path().string());
    std::filesystem::create_directories(config.Path() / "Kavrim");
    // The address is stored as one decimal number, highest byte first: 127 * 16777216 + 1 =
    // 2130706433, which is 127.0.0.1.
    test::WriteFile(config.Path() / "Kavrim" / "kavrim-setup.ini",
                    "[Connection]\nType=1\nIP=2130706433\nIpPort=1\n");
    const CliRun fromSettings = RunCli({"-v", "send", "@IRID"});
    EXPECT_EQ(fromSettings.exitCode, 2) << fromSettings.err;
    EXPECT_NE(fromSettings.err.find("link tcp 127.0.0.1:1 (from [Connection] of " +
                                    (config.Path() / "Kavrim" / "kavrim-setup.ini").string() + ")"),
              std::string::npos)
        << fromSettings.err;
    EXPECT_NE(fromSettings.err.find("cannot connect to 127.0.0.1:1"), std::string::npos);

    {
        // The settings file is still in place, so this run shows that the variable goes before it.
        // The inner block ends the variable's life before the malformed one is set below.
        const ScopedVariable link("KAVRIM_LINK", "serial:kavrim-none");
        const CliRun fromVariable = RunCli({"-v", "send", "@IRID"});
        // A link that cannot be opened exits with 2; a malformed KAVRIM_LINK, further down, exits
        // with 1.
        EXPECT_EQ(fromVariable.exitCode, 2);
        EXPECT_NE(fromVariable.err.find("link serial /dev/kavrim-none (from KAVRIM_LINK)"),
                  std::string::npos)
            << fromVariable.err;
        // An option beats both.
        const CliRun fromOption = RunCli({"-v", "--tcp", "127.0.0.1:1", "send", "@IRID"});
        EXPECT_NE(fromOption.err.find("link tcp 127.0.0.1:1 (from --tcp)"), std::string::npos)
            << fromOption.err;
    }
    const ScopedVariable bad("KAVRIM_LINK", "127.0.0.1");
    // The settings still hold a usable link, yet a malformed variable ends the run instead of
    // falling back to them.
    const CliRun badVariable = RunCli({"send", "@IRID"});
    EXPECT_EQ(badVariable.exitCode, 1);
    EXPECT_EQ(badVariable.err,
              "kavrim-cli: error: KAVRIM_LINK takes tcp:HOST[:PORT] or serial:DEVICE, not "
              "'127.0.0.1'\n");
}

TEST(CliDefaultLink, WithoutAnyLinkSaysHowToGiveOne) {
    // This needs KAVRIM_LINK unset and no kavrim-setup.ini in the settings folder, which is what
    // IsolatedSettings provides for the whole program.
    const CliRun run = RunCli({"send", "@IRID"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("no link given"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("KAVRIM_LINK"), std::string::npos) << run.err;
}

struct GroupCase {
    std::vector<std::string> group;
    std::vector<std::string> subcommands;
};

// "journal" alone is an incomplete command: its subcommands on stderr; "journal --help" is the
// same list on stdout, and no other command's help.
TEST(CliGroups, AGroupAloneListsItsSubcommands) {
    // The lists are samples, not the full output. A group may hold another group: sensor lists
    // sensor factory load, and sensor factory is also asked for by itself.
    const GroupCase cases[] = {
        {{"journal"}, {"journal events", "journal measurements", "journal clear"}},
        {{"sensor"}, {"sensor read CHANNEL", "sensor factory load CHANNEL"}},
        {{"sensor", "factory"}, {"sensor factory load CHANNEL", "sensor factory save CHANNEL"}},
        {{"modbus"}, {"modbus read ADDR COUNT", "modbus write ADDR WORD..."}},
        {{"device"}, {"device read", "device write PROFILE.ini"}},
    };
    for (const GroupCase& c : cases) {
        const CliRun alone = RunCli(c.group);
        EXPECT_EQ(alone.exitCode, 1) << c.group.front();
        EXPECT_EQ(alone.out, "");
        std::vector<std::string> withHelp = c.group;
        withHelp.push_back("--help");
        const CliRun help = RunCli(withHelp);
        EXPECT_EQ(help.exitCode, 0);
        // Comparing the two streams whole means that the lone group prints nothing on stderr
        // beyond the list, not even an error line.
        EXPECT_EQ(help.out, alone.err);
        for (const std::string& subcommand : c.subcommands) {
            // The line break and two spaces tie the match to the start of an indented entry, so a
            // mention in running text does not count.
            EXPECT_NE(help.out.find("\n  " + subcommand), std::string::npos) << subcommand << "\n"
                                                                             << help.out;
        }
        // identify belongs to none of these groups, so finding it would mean that the general help
        // was printed.
        EXPECT_EQ(help.out.find("identify"), std::string::npos) << help.out;
    }
}

}  // namespace
}  // namespace kavrim::cli
