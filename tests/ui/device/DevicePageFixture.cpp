#include "DevicePageFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ui/kit/ControlTable.h"
#include "ui/kit/KeyForwarder.h"
#include "ui/kit/MessageBoxes.h"

namespace kavrim::ui::test {

void DevicePageTest::SetUp() {
    traceFile_ = (folder_.File().parent_path() / "trace.jsonl").string();
    sim::SimOptions options;
    options.tcpPort = 0;
    options.seed = 1;
    options.traceFile = traceFile_;
    const auto endpoints = sim_.Start(options);
    ASSERT_TRUE(endpoints.has_value());
    simPort_ = endpoints->tcpPort;
    settings_ = std::make_unique<Settings>(folder_.MakeStore());
    settings_->Load();  // the passwords the detector knows
    // The main window's own warnings would open a box.
    SetMessageSink([](MessageKind, const QString& text) { ADD_FAILURE() << text.toStdString(); });
}

void DevicePageTest::TearDown() {
    window_.reset();
    settings_.reset();
    sim_.Stop();
    SetMessageSink(nullptr);
}

void DevicePageTest::StartOnDeviceTab(bool fastExchange) {
    settings_->link.type = LinkSettings::kTcp;
    settings_->link.ipv4 = 0x7F000001;
    settings_->link.tcpPort = simPort_;
    settings_->link.fastExchange = fastExchange;
    window_ = std::make_unique<CKavrimTekSetupDlg>(*settings_);
    ASSERT_TRUE(window_->Initialise());
    window_->show();
    DevicePageDialogs dialogs;
    dialogs.writeOutcome = [this](QWidget*, WriteOutcome outcome, const QString& text) {
        SeenOutcome seen{outcome, text, {}};
        for (int row = 0; row < Grid()->RowCount(); ++row) {
            seen.images.push_back(Grid()->CellImageAt(row, ModbusListCtrl::kNameColumn));
        }
        outcomes_.push_back(std::move(seen));
    };
    Page()->SetDialogs(std::move(dialogs));
    window_->SelectTab(CKavrimTekSetupDlg::kDeviceTab);
}

void DevicePageTest::WaitForRead() {
    ASSERT_TRUE(WaitFor([&] {
        return Engine().State() == kEngineIdle && Engine().LinkState() == kLinkReady &&
               !ReadBack()->CellText(ModbusRdListCtrl::kMeRecordsRow, 1).isEmpty();
    }));
}

ModbusDialog* DevicePageTest::Page() const {
    return static_cast<ModbusDialog*>(window_->PageAt(CKavrimTekSetupDlg::kDeviceTab));
}

void DevicePageTest::Key(Qt::Key key) {
    QTest::keyClick(Page(), key);
    QCoreApplication::processEvents();
}

void DevicePageTest::ForwardedKey(int code) {
    QCoreApplication::postEvent(window_.get(), new ForwardedKeyEvent(code));
    QCoreApplication::processEvents();
}

void DevicePageTest::Click(int id) {
    Control<QAbstractButton>(Page(), id)->click();
}

void DevicePageTest::EditValue(int row, const QVariant& value) {
    GridModel& model = Grid()->Model();
    ASSERT_TRUE(model.setData(model.index(row, ModbusListCtrl::kValueColumn), value, Qt::EditRole))
        << "row " << row;
}

void DevicePageTest::SetGroup(int row, bool checked) {
    GridModel& model = Grid()->Model();
    ASSERT_TRUE(model.setData(model.index(row, ModbusListCtrl::kNameColumn),
                              checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole))
        << "row " << row;
}

std::vector<TracedWrite> DevicePageTest::TracedWrites() const {
    std::vector<TracedWrite> writes;
    std::ifstream in(traceFile_);
    for (std::string line; std::getline(in, line);) {
        const auto record = nlohmann::json::parse(line, nullptr, false);
        if (record.is_discarded() || record.value("kind", "") != "modbus") {
            continue;
        }
        const int function = record.value("function", -1);
        if (function == 6 || function == 16) {
            writes.push_back({record.value("address", -1), record.value("result", -1)});
        }
    }
    return writes;
}

void DevicePageTest::WithDetector(const std::function<void(sim::SimDetector&)>& action) {
    ASSERT_TRUE(sim_.WithDetector(action));
}

}  // namespace kavrim::ui::test
