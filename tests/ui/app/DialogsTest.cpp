// SPDX-License-Identifier: GPL-3.0-or-later
// The connection, passwords and stopwatch dialogs, driven by control id.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/PageTest.h"
#include "ui/app/ConnectionDialog.h"
#include "ui/app/PasswordsDlg.h"
#include "ui/app/TimerDlg.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/IpAddressEdit.h"

namespace kavrim::ui {
namespace {

// A link for which nobody has chosen a kind yet: `type` keeps its default, which the dialog shows
// as neither radio button checked. A test that needs a stored choice sets `type` on its copy.
LinkSettings FirstStart() {
    LinkSettings link;
    link.ipv4 = 0xC0A80464;  // 192.168.4.100, the default
    link.tcpPort = 502;
    return link;
}

TEST(ConnectionDialog, FirstStartShowsTheDefaultAddressButNoChoice) {
    // The dialog is never shown here. The constructor alone must fill the fields and set which are
    // enabled, and isChecked, text and isEnabled can be read from a hidden dialog.
    ConnectionDialog dialog(FirstStart());
    EXPECT_FALSE(Control<QRadioButton>(&dialog, ConnectionDialog::kBluetooth)->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(&dialog, ConnectionDialog::kWiFi)->isChecked());
    EXPECT_EQ(Control<QLineEdit>(&dialog, ConnectionDialog::kIpAddress)->text(), "192.168.4.100");
    EXPECT_EQ(Control<QLineEdit>(&dialog, ConnectionDialog::kTcpPort)->text(), "502");
    EXPECT_EQ(Control<QLineEdit>(&dialog, ConnectionDialog::kComPort)->text(), "");
    // With no choice only the radio buttons and the two buttons are enabled.
    for (const int id : {ConnectionDialog::kComPort, ConnectionDialog::kComDevice,
                         ConnectionDialog::kIpAddress, ConnectionDialog::kTcpPort}) {
        EXPECT_FALSE(Control<QWidget>(&dialog, id)->isEnabled()) << id;
    }
}

// Bluetooth and WiFi are one choice: choosing one clears the other and enables only its own
// fields, both ways round, so that a user who tried Bluetooth first can still choose WiFi.
TEST(ConnectionDialog, BluetoothAndWiFiAreOneChoice) {
    ConnectionDialog dialog(FirstStart());
    // CutOffTexts looks only at visible controls, so without this the check further down would
    // find nothing to complain about.
    dialog.show();
    auto* bluetooth = Control<QRadioButton>(&dialog, ConnectionDialog::kBluetooth);
    auto* wifi = Control<QRadioButton>(&dialog, ConnectionDialog::kWiFi);
    // Checks both buttons and all four fields against one flag. With `serial` true the two COM
    // fields must be enabled and the address and TCP port disabled; with false it is the reverse.
    // A click that enables its own pair but forgets to disable the other pair therefore fails.
    const auto expectChosen = [&](bool serial) {
        EXPECT_EQ(bluetooth->isChecked(), serial);
        EXPECT_EQ(wifi->isChecked(), !serial);
        for (const int id : {ConnectionDialog::kComPort, ConnectionDialog::kComDevice}) {
            EXPECT_EQ(Control<QWidget>(&dialog, id)->isEnabled(), serial) << id;
        }
        for (const int id : {ConnectionDialog::kIpAddress, ConnectionDialog::kTcpPort}) {
            EXPECT_EQ(Control<QWidget>(&dialog, id)->isEnabled(), !serial) << id;
        }
    };
    bluetooth->click();
    expectChosen(true);
    wifi->click();
    expectChosen(false);
    test::Screenshot(dialog, "connection-dialog-wifi-after-bluetooth");
    EXPECT_EQ(test::CutOffTexts(dialog), std::vector<QString>{});
    bluetooth->click();
    expectChosen(true);

    // The first start's way out: WiFi after all, with the default address.
    wifi->click();
    // Control id 1 is the OK button. The address and port are still those of FirstStart(), so the
    // chosen kind of link is the only difference, and that alone must count as a change for OK to
    // accept.
    Control<QPushButton>(&dialog, 1)->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Result().type, LinkSettings::kTcp);
}

// One set of entries and whether OK may close on it. The fields are text as a user would type it,
// so that empty and out-of-range entries can be expressed too; those of the other kind of link
// stay empty.
struct OkCase {
    const char* name;
    int choice;  // ConnectionDialog::kBluetooth or kWiFi
    const char* comPort;
    const char* device;
    const char* address;
    const char* tcpPort;
    bool closes;
};

class ConnectionDialogOk : public ::testing::TestWithParam<OkCase> {};

// OK closes only with a usable entry for the chosen kind of link; otherwise the dialog stays
// open without a message.
TEST_P(ConnectionDialogOk, ClosesOnlyWithAUsableEntry) {
    const OkCase& c = GetParam();
    ConnectionDialog dialog(FirstStart());
    // The choice comes first, as a user would make it. Fields of the kind not chosen are disabled,
    // but setText and setEditText work on them all the same, so one sequence serves all cases.
    Control<QRadioButton>(&dialog, c.choice)->click();
    Control<QLineEdit>(&dialog, ConnectionDialog::kComPort)->setText(c.comPort);
    Control<QComboBox>(&dialog, ConnectionDialog::kComDevice)->setEditText(c.device);
    Control<QLineEdit>(&dialog, ConnectionDialog::kIpAddress)->setText(c.address);
    Control<QLineEdit>(&dialog, ConnectionDialog::kTcpPort)->setText(c.tcpPort);
    // open() shows the dialog and returns at once, where exec() would block in its own event loop.
    // It also resets the result to Rejected, so an Accepted seen below can only come from the
    // click on OK.
    dialog.open();
    Control<QPushButton>(&dialog, 1)->click();
    // Both are checked because Rejected alone is ambiguous: a dialog that refused the entry and is
    // still open has the same result as one that was cancelled.
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.closes);
    EXPECT_EQ(dialog.isVisible(), !c.closes);
}

// For WiFi both the address and a port within 1 to 65535 are needed: 0 and 70000 lie on either
// side of that range, and 502 with no address fails as well. For Bluetooth either entry is enough,
// the port number 3 or the device path; only both empty keeps the dialog open. The names become
// part of the test names, so they must be unique and contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Entries, ConnectionDialogOk,
    ::testing::Values(
        OkCase{"WiFiPort0", ConnectionDialog::kWiFi, "", "", "10.0.0.5", "0", false},
        OkCase{"WiFiPort70000", ConnectionDialog::kWiFi, "", "", "10.0.0.5", "70000", false},
        OkCase{"WiFiPort502", ConnectionDialog::kWiFi, "", "", "10.0.0.5", "502", true},
        OkCase{"WiFiNoAddress", ConnectionDialog::kWiFi, "", "", "", "502", false},
        OkCase{"BluetoothEmpty", ConnectionDialog::kBluetooth, "", "", "", "", false},
        OkCase{"BluetoothPort3", ConnectionDialog::kBluetooth, "3", "", "", "", true},
        OkCase{"BluetoothPath", ConnectionDialog::kBluetooth, "", "/dev/rfcomm0", "", "", true}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The stored link is complete, so OK has no reason to refuse it. The caller learns from Rejected
// that there is nothing to store or apply. The visibility check is what tells this apart from a
// refused entry, which also leaves Rejected but keeps the dialog open.
TEST(ConnectionDialog, OkWithoutAChangeIsCancel) {
    LinkSettings stored = FirstStart();
    stored.type = LinkSettings::kTcp;
    ConnectionDialog dialog(stored);
    dialog.open();
    Control<QPushButton>(&dialog, 1)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ConnectionDialog, AChangeIsReturnedWithOk) {
    LinkSettings stored = FirstStart();
    stored.type = LinkSettings::kTcp;
    ConnectionDialog dialog(stored);
    // Set while WiFi is still the chosen kind; the setting belongs to both kinds and must survive
    // the switch to Bluetooth on the next line.
    Control<QCheckBox>(&dialog, ConnectionDialog::kFastExchange)->setChecked(true);
    Control<QRadioButton>(&dialog, ConnectionDialog::kBluetooth)->click();
    Control<QLineEdit>(&dialog, ConnectionDialog::kComPort)->setText("4");
    dialog.open();
    Control<QPushButton>(&dialog, 1)->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Result().type, LinkSettings::kSerial);
    EXPECT_EQ(dialog.Result().comPort, 4);
    EXPECT_TRUE(dialog.Result().fastExchange);
    EXPECT_EQ(dialog.Result().ipv4, stored.ipv4);  // kept, though WiFi is not chosen
}

// Port 0 stands for no number, so the field must be empty and not show "0". The stored kind also
// decides which fields are enabled from the start, before any click.
TEST(ConnectionDialog, StoredBluetoothWithPort0ShowsAnEmptyComField) {
    LinkSettings stored = FirstStart();
    stored.type = LinkSettings::kSerial;
    ConnectionDialog dialog(stored);
    EXPECT_TRUE(Control<QRadioButton>(&dialog, ConnectionDialog::kBluetooth)->isChecked());
    EXPECT_EQ(Control<QLineEdit>(&dialog, ConnectionDialog::kComPort)->text(), "");
    EXPECT_TRUE(Control<QLineEdit>(&dialog, ConnectionDialog::kComPort)->isEnabled());
    EXPECT_FALSE(Control<QLineEdit>(&dialog, ConnectionDialog::kTcpPort)->isEnabled());
}

TEST(PasswordsDlg, ShowsMaskedPasswordsAndReturnsWhatWasTyped) {
    PasswordsDlg dialog(AccessPasswords{"wolf7314", "40862253", "907354"});
    dialog.show();
    EXPECT_EQ(test::CutOffTexts(dialog), std::vector<QString>{});
    auto* device = Control<QLineEdit>(&dialog, PasswordsDlg::kDevice);
    EXPECT_EQ(device->echoMode(), QLineEdit::Password);
    // text() returns the real password whatever the echo mode; only the display is masked.
    EXPECT_EQ(device->text(), "wolf7314");
    // One password is emptied, one is left alone and one gets Cyrillic letters. An emptied field
    // must come back empty and not fall back to the old password, and the untouched one must come
    // back as it was given.
    device->setText("");
    Control<QLineEdit>(&dialog, PasswordsDlg::kCalibration)->setText("новый");
    const AccessPasswords entered = dialog.Entered();
    EXPECT_EQ(entered.device, "");
    EXPECT_EQ(entered.manufacturer, "40862253");
    EXPECT_EQ(entered.calibration, "новый");
}

// The stopwatch on a tick counter the test moves.
class TimerDlgTest : public ::testing::Test {
  protected:
    std::uint32_t now_ = 4'000'000'000u;  // near the wrap of the 32-bit counter
    // Declared after `now_`, because members are initialised in this order and the clock function
    // reads `now_` as soon as the dialog calls it. Tests move `now_` and call OnTimer()
    // themselves, so no test waits for real time.
    TimerDlg timer_{nullptr, [this] { return now_; }};

    void Press(int id) { Control<QPushButton>(&timer_, id)->click(); }
    bool Enabled(int id) { return Control<QPushButton>(&timer_, id)->isEnabled(); }
};

TEST_F(TimerDlgTest, ShowsEveryTextWhole) {
    timer_.show();
    EXPECT_EQ(test::CutOffTexts(timer_), std::vector<QString>{});
}

TEST_F(TimerDlgTest, CountsMinutesAndSecondsBeyondTwoDigits) {
    EXPECT_EQ(timer_.Text(), "00:00");
    EXPECT_TRUE(Enabled(TimerDlg::kStart));
    EXPECT_FALSE(Enabled(TimerDlg::kStop));
    Press(TimerDlg::kStart);
    EXPECT_FALSE(Enabled(TimerDlg::kStart));
    EXPECT_TRUE(Enabled(TimerDlg::kStop));
    now_ += 65'000;  // across the counter's wrap
    timer_.OnTimer();
    EXPECT_EQ(timer_.Text(), "01:05");
    // Takes off the 65'000 ms already counted, so that the total since the start is 6'000'000 ms,
    // exactly 100 minutes. The minutes must grow to three digits, not carry into hours or start
    // again at 00.
    now_ += 100 * 60'000 - 65'000;
    timer_.OnTimer();
    EXPECT_EQ(timer_.Text(), "100:00");
}

TEST_F(TimerDlgTest, StopFreezesAndResetRestartsFromZero) {
    Press(TimerDlg::kStart);
    now_ += 3'500;
    // No OnTimer() runs between the start and this press, so Stop itself must take the final
    // reading. 3'500 ms shows as 00:03: part seconds are cut off, not rounded.
    Press(TimerDlg::kStop);
    EXPECT_EQ(timer_.Text(), "00:03");
    now_ += 10'000;
    timer_.OnTimer();
    EXPECT_EQ(timer_.Text(), "00:03");
    Press(TimerDlg::kReset);
    EXPECT_EQ(timer_.Text(), "00:00");
    EXPECT_FALSE(timer_.Running());
    // The new run must count from this press. If the 3'500 ms of the first run were carried over,
    // the text below would be 00:05 and not 00:02.
    Press(TimerDlg::kStart);
    now_ += 2'000;
    timer_.OnTimer();
    EXPECT_EQ(timer_.Text(), "00:02");
}

}  // namespace
}  // namespace kavrim::ui
