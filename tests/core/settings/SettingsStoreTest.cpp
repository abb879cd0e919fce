// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "core/settings/AccessWords.h"
#include "core/settings/ConnectionSettings.h"
#include "core/settings/DeviceCommonSettings.h"
#include "core/settings/PolyProfiles.h"
#include "core/settings/ProfileIo.h"
#include "core/settings/SettingsStore.h"
#include "support/TemporaryFolder.h"

namespace kavrim {
namespace {

// Checks that settings survive the trip through an ini file, and what is read when that file is
// missing, damaged or sealed with another key. A typical test fills a SettingsStore or writes the
// file by hand, then opens a second store on the same path, so the values compared come from disk
// and not from memory. The settings lie in a subfolder of dir_: tests that write the file by hand
// create it first, while Save makes it when needed. The tests of profile list edits and of the
// default path work without any settings file.
class SettingsStoreTest : public test::TemporaryFolderTest {
  protected:
    std::filesystem::path SettingsFile() const { return dir_ / "Kavrim" / "kavrim-setup.ini"; }
};

// Everything the program reads from a store that holds nothing usable.
void ExpectDefaults(const SettingsStore& store) {
    const LinkSettings link = ReadConnectionSettings(store);
    EXPECT_EQ(link.type, LinkSettings::kNone);
    EXPECT_EQ(link.comPort, 0);
    EXPECT_EQ(link.comDevice, "");
    // The address is one number with the first octet highest: 192 * 16777216 + 168 * 65536 + 4 *
    // 256 + 100 = 3232236644.
    EXPECT_EQ(link.ipv4, 3232236644u);  // 192.168.4.100
    EXPECT_EQ(link.tcpPort, 502u);
    EXPECT_FALSE(link.fastExchange);
    const AccessPasswords words = ReadAccessPasswords(store);
    // An absent password reads as a built-in default, not as empty. SectionsRoundTrip shows the
    // other case, where a stored empty password stays empty.
    EXPECT_EQ(words.device, "wolf7314");
    EXPECT_EQ(words.manufacturer, "40862253");
    EXPECT_EQ(words.calibration, "907354");
    EXPECT_EQ(ReadDeviceCommonSettings(store), DeviceCommonSettings());
    EXPECT_TRUE(ReadPolyProfiles(store, PolyProfileList::kLmp).empty());
    EXPECT_TRUE(ReadPolyProfiles(store, PolyProfileList::kOksikLmp).empty());
    const ParameterProfile profile = ReadParameterProfile(store);
    EXPECT_EQ(profile.device, DeviceProfile());
    EXPECT_EQ(profile.sensors[0].rangeIndex, 1);
}

TEST_F(SettingsStoreTest, MissingFileGivesDefaults) {
    const SettingsStore store(SettingsFile());
    ExpectDefaults(store);
    // Reading must leave the disk alone: neither the settings nor the key file may appear before
    // something is written.
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
    EXPECT_FALSE(std::filesystem::exists(SettingsStore::KeyFileFor(SettingsFile())));
}

TEST_F(SettingsStoreTest, DamagedFilesGiveDefaults) {
    // The array holds a zero byte at its start, so the string is built with an explicit length;
    // sizeof minus 1 leaves out the zero that closes the literal.
    static constexpr char kBinary[] = "\0\xFF\xFE garbage \x01\x02\n\n=\n[";
    // Each text breaks something different: raw bytes, a section header without its closing
    // bracket, words where numbers belong (5o2 has a letter o in it), counts that are negative or
    // no number, and one very long line of brackets.
    const std::string damaged[] = {
        std::string(kBinary, sizeof kBinary - 1),
        "[Connection\nType=1\n",
        "[Connection]\nType=one\nIP=\nIpPort=5o2\n[Words]\n[DeviceCommon]\nSerial=x\n",
        "[LmpProfiles]\nCount=-4\n[OksikLmpProfiles]\nCount=many\n",
        std::string(100000, '['),
    };
    std::filesystem::create_directories(SettingsFile().parent_path());
    for (const std::string& text : damaged) {
        // Names the failing case in the test output, cut to 40 characters because the last text
        // has 100000.
        SCOPED_TRACE(text.substr(0, 40));
        test::WriteFile(SettingsFile(), text);
        SettingsStore store(SettingsFile());
        ExpectDefaults(store);
        // The next save puts good values in place.
        WriteDeviceCommonSettings(store, {7, false, true, false});
        ASSERT_TRUE(store.Save());
        // A new store reads the file again, which shows that the damaged text was really replaced
        // on disk.
        EXPECT_EQ(ReadDeviceCommonSettings(SettingsStore(SettingsFile())),
                  (DeviceCommonSettings{7, false, true, false}));
    }
}

TEST_F(SettingsStoreTest, FolderInPlaceOfTheFile) {
    // The folder gets the very path of the settings file, so there is nothing to read and no file
    // can be put in its place.
    std::filesystem::create_directories(SettingsFile());
    SettingsStore store(SettingsFile());
    ExpectDefaults(store);
    // The failure comes back as the result of Save, and the caller has to look at it.
    EXPECT_FALSE(store.Save());
}

// The settings hold protected passwords: even with umask 000 the folder the store makes is the
// user's only, and the file is created 0600; a file the user has made 0600 stays so.
TEST_F(SettingsStoreTest, TheFolderAndTheFileAreTheUsersOnly) {
    // A zero umask takes away no permission bits, so the modes checked below are those the store
    // asked for and not ones narrowed by the environment.
    const mode_t umaskBefore = ::umask(0);
    {
        SettingsStore store(SettingsFile());
        WriteAccessPasswords(store, {"device pw", "", ""});
        ASSERT_TRUE(store.Save());
    }
    struct stat folder {};
    struct stat file {};
    ASSERT_EQ(::stat(SettingsFile().parent_path().c_str(), &folder), 0);
    ASSERT_EQ(::stat(SettingsFile().c_str(), &file), 0);
    // st_mode also carries the file type, so the mask keeps just the permission bits.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(file.st_mode & 0777, 0600u);

    // 0640 differs from the 0600 of a newly made file. Since saving puts a new file in place of
    // the old one, the mode has to be carried over from the file that was there.
    ASSERT_EQ(::chmod(SettingsFile().c_str(), 0640), 0);
    ASSERT_TRUE(SettingsStore(SettingsFile()).Save());
    ASSERT_EQ(::stat(SettingsFile().c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 0777, 0640u) << "the user's own choice is kept";
    ::umask(umaskBefore);
}

TEST_F(SettingsStoreTest, SectionsRoundTrip) {
    {
        SettingsStore store(SettingsFile());
        WriteConnectionSettings(
            store, {LinkSettings::kTcp, 4, "/dev/rfcomm0", 0xC0A80101u, 1502, true, {}});
        WriteDeviceCommonSettings(store, {41, false, true, false});
        // An ordinary, an empty and a non-ASCII password: sealing has to bring back zero bytes and
        // multi-byte characters alike.
        WriteAccessPasswords(store, {"device pw", "", "калибровка"});
        ASSERT_TRUE(store.Save());  // makes the Kavrim folder
    }
    const SettingsStore store(SettingsFile());
    EXPECT_EQ(ReadConnectionSettings(store),
              (LinkSettings{LinkSettings::kTcp, 4, "/dev/rfcomm0", 0xC0A80101u, 1502, true, {}}));
    EXPECT_EQ(ReadDeviceCommonSettings(store), (DeviceCommonSettings{41, false, true, false}));
    const AccessPasswords words = ReadAccessPasswords(store);
    EXPECT_EQ(words.device, "device pw");
    EXPECT_EQ(words.manufacturer, "");  // an empty password is a password
    EXPECT_EQ(words.calibration, "калибровка");

    const std::string text = test::ReadFile(SettingsFile());
    EXPECT_NE(text.find("IP=3232235777\r\n"), std::string::npos);
    EXPECT_NE(text.find("Serial=41\r\n"), std::string::npos);
    // The enc: prefix marks a sealed value. The next check is the other half: the clear text may
    // not stand anywhere in the file.
    EXPECT_NE(text.find("MbWr=enc:"), std::string::npos);
    EXPECT_EQ(text.find("device pw"), std::string::npos);
}

TEST_F(SettingsStoreTest, StoredValuesOutsideTheirRange) {
    std::filesystem::create_directories(SettingsFile().parent_path());
    test::WriteFile(SettingsFile(),
                    "[Connection]\nType=7\nIP=-1062730652\nIpPort=99999999999\n"
                    "[DeviceCommon]\nSerial=-5\nIncrement=0\nClearJournals=3\n");
    const SettingsStore store(SettingsFile());
    const LinkSettings link = ReadConnectionSettings(store);
    EXPECT_EQ(link.type, 7);            // the dialog decides what to make of it
    // 4294967296 - 1062730652 = 3232236644, so a negative number in the file still gives a usable
    // address.
    EXPECT_EQ(link.ipv4, 3232236644u);  // the same 32 bits written signed
    // 99999999999 does not fit into 32 bits; the port falls back to its default instead of
    // wrapping round to some other number.
    EXPECT_EQ(link.tcpPort, 502u);
    const DeviceCommonSettings common = ReadDeviceCommonSettings(store);
    // -5 reads as 0, not as the huge number its bits would give when taken as unsigned.
    EXPECT_EQ(common.serial, 0u);
    EXPECT_FALSE(common.increment);
    // A switch need not be exactly 1 to be on: 3 counts too.
    EXPECT_TRUE(common.clearJournals);
    // The file has no key for this one, so the default, on, applies.
    EXPECT_TRUE(common.setCurrentTime);
}

TEST_F(SettingsStoreTest, PlainAndForeignSecretsReadAsTheyStand) {
    std::filesystem::create_directories(SettingsFile().parent_path());
    // One value has no enc: prefix, and two have it in front of text that cannot be opened. All
    // three come back exactly as stored, prefix included.
    test::WriteFile(SettingsFile(), "[Words]\nMbWr=plain123\nWr=enc:!!notbase64\nSt=enc:AAAA\n");
    const AccessPasswords words = ReadAccessPasswords(SettingsStore(SettingsFile()));
    EXPECT_EQ(words.device, "plain123");
    EXPECT_EQ(words.manufacturer, "enc:!!notbase64");
    EXPECT_EQ(words.calibration, "enc:AAAA");
}

// Settings copied from another machine (or user) come with values sealed by a key that is not
// here: they read as the stored text instead of failing.
TEST_F(SettingsStoreTest, SecretFromAnotherMachineReadsAsPlainText) {
    // The key file lies beside the settings file, so two folders have two different keys and can
    // play two machines within one test.
    const auto here = dir_ / "here" / "kavrim-setup.ini";
    const auto there = dir_ / "there" / "kavrim-setup.ini";
    {
        SettingsStore store(there);
        WriteAccessPasswords(store, {"secret", "secret", "secret"});
        ASSERT_TRUE(store.Save());
    }
    {
        // Gives the target folder a key first, so the copied values meet a wrong key and not a
        // missing one.
        SettingsStore store(here);
        WriteAccessPasswords(store, {"mine", "mine", "mine"});  // this machine's own key
        ASSERT_TRUE(store.Save());
    }
    // Copies the settings without their key; the key in the target folder stays as it was.
    std::filesystem::copy_file(there, here, std::filesystem::copy_options::overwrite_existing);
    // ReadText returns the value as it stands in the file, still sealed, which is the text the
    // password is expected to fall back to.
    const std::string stored = SettingsStore(here).ReadText("Words", "MbWr", "");
    ASSERT_TRUE(stored.starts_with("enc:"));
    EXPECT_EQ(ReadAccessPasswords(SettingsStore(here)).device, stored);
    // The same values still open beside their own key, so it is the key that makes the difference
    // and not the stored text.
    EXPECT_EQ(ReadAccessPasswords(SettingsStore(there)).device, "secret");
}

TEST_F(SettingsStoreTest, KeyFileIsPrivateAndBesideTheSettings) {
    SettingsStore store(SettingsFile());
    // There is no Save here: writing passwords into the store is enough to put the key file on
    // disk.
    WriteAccessPasswords(store, {"a", "b", "c"});
    const auto key = SettingsStore::KeyFileFor(SettingsFile());
    EXPECT_EQ(key, dir_ / "Kavrim" / "kavrim-setup.key");
    struct stat info {};
    ASSERT_EQ(::stat(key.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
}

// The file is replaced in one step: a reader holding the old file sees it whole, and no
// temporary file is left behind.
TEST_F(SettingsStoreTest, SavingReplacesTheFileInOneStep) {
    SettingsStore store(SettingsFile());
    WriteDeviceCommonSettings(store, {1, true, true, true});
    ASSERT_TRUE(store.Save());
    const std::string first = test::ReadFile(SettingsFile());
    const auto held = dir_ / "held.ini";
    // A hard link holds on to the old file itself, as an open reader would. Had Save written into
    // that file, the text seen through the link would change too; with a replacement it stays
    // equal to first.
    std::filesystem::create_hard_link(SettingsFile(), held);

    WriteDeviceCommonSettings(store, {2, true, true, true});
    WritePolyProfiles(store, PolyProfileList::kLmp, {{"A", {"1", "2", "3", "4", "5"}}});
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(test::ReadFile(held), first);
    EXPECT_EQ(ReadDeviceCommonSettings(SettingsStore(SettingsFile())).serial, 2u);
    // Counts .ini names alone, so a file of another kind does not matter. held.ini lies one folder
    // up and is not seen.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SettingsFile().parent_path())) {
        files += entry.path().extension() == ".ini" ? 1 : 0;
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(SettingsStoreTest, PolyProfileListsSkipEmptyNamesAndRenumber) {
    std::filesystem::create_directories(SettingsFile().parent_path());
    // Name_1 is empty, so that entry is dropped although it has a value, and B at index 2 becomes
    // the second profile read.
    test::WriteFile(SettingsFile(),
                    "[LmpProfiles]\nCount=3\nName_0=A\nValue_0_0=1.5\nValue_0_4=-2\nName_1=\n"
                    "Value_1_0=9\nName_2=B\nValue_2_1=7\n"
                    "[OksikLmpProfiles]\nCount=1\nName_0=O2\n");
    SettingsStore store(SettingsFile());
    const auto lamps = ReadPolyProfiles(store, PolyProfileList::kLmp);
    ASSERT_EQ(lamps.size(), 2u);
    // Coefficients are kept as text, and one that the file lacks reads as empty, not as 0.
    EXPECT_EQ(lamps[0], (LmpPolyProfile{"A", {"1.5", "", "", "", "-2"}}));
    EXPECT_EQ(lamps[1], (LmpPolyProfile{"B", {"", "7", "", "", ""}}));
    EXPECT_EQ(ReadPolyProfiles(store, PolyProfileList::kOksikLmp),
              (std::vector<LmpPolyProfile>{{"O2", {}}}));

    WritePolyProfiles(store, PolyProfileList::kLmp, lamps);
    ASSERT_TRUE(store.Save());
    const SettingsStore reread(SettingsFile());
    EXPECT_EQ(reread.ReadInteger("LmpProfiles", "Count", 0), 2);
    // Written back, the list is numbered without the gap: B moves from index 2 to 1, and its
    // coefficient from Value_2_1 to Value_1_1.
    EXPECT_EQ(reread.ReadText("LmpProfiles", "Name_1", ""), "B");
    EXPECT_EQ(reread.ReadText("LmpProfiles", "Value_1_1", ""), "7");
    EXPECT_EQ(ReadPolyProfiles(reread, PolyProfileList::kLmp), lamps);
}

// Saving under a name that is there replaces its coefficients where it stands; a new name goes
// at the end.
TEST(PolyProfilesTest, PutReplacesInPlaceOrAppends) {
    std::vector<LmpPolyProfile> profiles = {{"A", {"1", "0", "0", "0", "0"}},
                                            {"B", {"2", "0", "0", "0", "0"}}};
    // The result is the index of the profile written: 0 for the replaced A, and 2 for the one
    // appended after A and B.
    EXPECT_EQ(PutPolyProfile(profiles, {"A", {"9", "8", "7", "6", "5"}}), 0u);
    // Names are compared with case, so "a" does not match "A" and becomes a profile of its own.
    EXPECT_EQ(PutPolyProfile(profiles, {"a", {"3", "0", "0", "0", "0"}}), 2u);
    EXPECT_EQ(profiles, (std::vector<LmpPolyProfile>{{"A", {"9", "8", "7", "6", "5"}},
                                                     {"B", {"2", "0", "0", "0", "0"}},
                                                     {"a", {"3", "0", "0", "0", "0"}}}));
    // The pointer leads into the vector itself, so it must not be used after a change that moves
    // the elements.
    EXPECT_EQ(FindPolyProfile(profiles, "B"), &profiles[1]);
    EXPECT_EQ(FindPolyProfile(profiles, "b"), nullptr);
}

TEST_F(SettingsStoreTest, PolyProfileCountIsBounded) {
    std::filesystem::create_directories(SettingsFile().parent_path());
    // Going through two billion indexes would hang the program, so the count read from the file is
    // capped. Index 999 is still reached, and the nameless indexes between the two profiles are
    // skipped.
    test::WriteFile(SettingsFile(), "[LmpProfiles]\nCount=2000000000\nName_0=A\nName_999=Z\n");
    const auto lamps = ReadPolyProfiles(SettingsStore(SettingsFile()), PolyProfileList::kLmp);
    ASSERT_EQ(lamps.size(), 2u);
    EXPECT_EQ(lamps[1].name, "Z");
}

TEST_F(SettingsStoreTest, LineBreakInAValueAddsNoKeys) {
    SettingsStore store(SettingsFile());
    LinkSettings link;
    // Written as it stands, this value would end its own line and add a [Words] section with a
    // password line to the file.
    link.comDevice = "/dev/ttyS0\n[Words]\nMbWr=injected";
    WriteConnectionSettings(store, link);
    ASSERT_TRUE(store.Save());
    const SettingsStore reread(SettingsFile());
    EXPECT_EQ(ReadAccessPasswords(reread).device, "wolf7314");
    // Each of the two line breaks has become a space, so the whole value stays on one line under
    // its own key.
    EXPECT_EQ(ReadConnectionSettings(reread).comDevice, "/dev/ttyS0 [Words] MbWr=injected");
}

// Changes an environment variable for one test and puts it back.
class ScopedVariable {
  public:
    // Keeps the pointer to the name and no copy, so the name must outlive the object, as the
    // string literals used here do. A null value removes the variable.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copies the old text, because the pointer from getenv may no longer hold after
            // setenv.
            old_ = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

  private:
    const char* name_;
    // Empty when the variable was not set before. That differs from a variable set to an empty
    // text, and the destructor needs the difference to choose between setting and removing.
    std::optional<std::string> old_;
};

TEST(SettingsStorePathTest, FollowsTheConfigFolderOfTheUser) {
    // Holds for the whole test, while the variable in each block below is put back at the end of
    // its block, before the next one starts.
    const ScopedVariable home("HOME", "/home/tester");
    {
        const ScopedVariable config("XDG_CONFIG_HOME", "/tmp/config");
        EXPECT_EQ(SettingsStore::DefaultSettingsPath(), "/tmp/config/Kavrim/kavrim-setup.ini");
    }
    {
        const ScopedVariable config("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(SettingsStore::DefaultSettingsPath(),
                  "/home/tester/.config/Kavrim/kavrim-setup.ini");
    }
    {
        // A relative path is passed over as if the variable were not set; otherwise the place of
        // the settings would depend on the folder the program was started from.
        const ScopedVariable config("XDG_CONFIG_HOME", "relative/config");
        EXPECT_EQ(SettingsStore::DefaultSettingsPath(),
                  "/home/tester/.config/Kavrim/kavrim-setup.ini");
    }
}

}  // namespace
}  // namespace kavrim
