// SPDX-License-Identifier: GPL-3.0-or-later
// Every sensor sequence of the engine against the stand-in detector's sensor modules: what it
// asks of the module, what it stores and what it posts, and what a module that fails leaves.
#include "core/modbus/DetectorRegisters.h"
#include "core/sensorproto/SensorWriteCodes.h"
#include "e2e/engine/SensorSimFixture.h"

namespace kavrim::e2e {
namespace {

using Texts = std::vector<std::string>;
using StateChangeList = std::vector<std::pair<std::int64_t, std::int64_t>>;
using P = SensorParameter;

INSTANTIATE_TEST_SUITE_P(Links, SensorOverLinks, ::testing::Values(Link::kTcp, Link::kPty),
                         [](const auto& caseInfo) { return LinkName(caseInfo.param); });

Json Module(int channel, const Json& module) {
    return Json::array({{{"channel", channel}, {"module", module}}});
}

// Channel mask bits 0, 2 and 3: channel index 2 is the module of channel 4. A bridge sensor
// answers V1 and V2, so neither S1 nor S2 is read.
TEST_P(SensorOverLinks, ReadSensorParametersSelectsTheChannelFromTheMask) {
    StartSensors(GetParam(), {{"common", {{"SensorsMask", 0b1101}}}});
    const std::size_t mark = TraceSize();

    const auto notes = RunToEnd([](Engine& e) { return e.ReadSensorParameters(2); });

    EXPECT_EQ(TextRequests(mark), (Texts{"@MWSW ***,4", "@RRCA", "@RRKS", "@RRUT", "@RRV1", "@RRC1",
                                         "@RRV2", "@RRC2", "@IRID"}));
    // The common block, the selection and seven reads, the identification, the channel record.
    EXPECT_EQ(HookCodes(notes), Joined({{kDeviceStateChanged},
                                        Repeated(8, {kSensorStateChanged}),
                                        Repeated(2, {kDeviceStateChanged}),
                                        {kSequenceEnded}}));
    EXPECT_EQ(StateChanges(notes), (StateChangeList{{1, 2}, {2, 1}}));
    EXPECT_EQ(engine.LinkState(), kLinkReady);
    const SensorState sensor = engine.CopySensorState();
    EXPECT_EQ(sensor.sensorType.text, "TcatBrdg");
    EXPECT_TRUE(sensor.signalPoint1.valid && sensor.signalPoint2.valid);
    EXPECT_EQ(sensor.signalPoint2.text, ModuleSetting(4, P::V2));
    EXPECT_TRUE(engine.CopyDeviceState().channelRecordValid[2]);
}

TEST_F(SensorSimFixture, ASensorWithoutV1AndV2GetsS1AndS2Read) {
    StartSensors(Link::kTcp, {{"channels", Module(1, {{"type", "Semi"}})}});
    const std::size_t mark = TraceSize();
    RunToEnd([](Engine& e) { return e.ReadSensorParameters(0); });

    const Texts texts = TextRequests(mark);
    ASSERT_EQ(texts.size(), 11u);
    EXPECT_EQ((Texts(texts.begin() + 8, texts.end())), (Texts{"@RRS1", "@RRS2", "@IRID"}));
    EXPECT_EQ(engine.CopySensorState().semiconductorPoint1.text, ModuleSetting(1, P::S1));
}

// The types with panels read what their panels show; "SemiCycl" has none and reads only its
// type.
TEST_P(SensorOverLinks, RereadSensorReadsWhatTheTypeShows) {
    StartSensors(
        GetParam(),
        {{"channels", Json::array({{{"channel", 1}, {"module", {{"type", "SemiCycl"}}}},
                                   {{"channel", 2}, {"module", {{"type", "TcatPWR"}}}}})}});
    std::size_t mark = TraceSize();
    auto notes = RunToEnd([](Engine& e) { return e.RereadSensor(0); });
    EXPECT_EQ(TextRequests(mark), (Texts{"@MWSW ***,1", "@RRKS"}));
    EXPECT_EQ(HookCodes(notes), (std::vector<std::uint32_t>{kPointListChanged, kDeviceStateChanged,
                                                            kSensorStateChanged,
                                                            kSensorStateChanged, kSequenceEnded}));
    EXPECT_EQ(engine.CopySensorState().sensorType.text, "SemiCycl");

    mark = TraceSize();
    notes = RunToEnd([](Engine& e) { return e.RereadSensor(1); });
    const Texts texts = TextRequests(mark);
    ASSERT_EQ(texts.size(), 19u);
    EXPECT_EQ(texts.back(), "@RRDW");
    const SensorState sensor = engine.CopySensorState();
    EXPECT_TRUE(sensor.heaterPowers.valid);
    EXPECT_TRUE(sensor.referenceResistances.valid);
    EXPECT_FALSE(sensor.referenceResistances.texts[2].empty()) << "R PLT(t=20)";
    EXPECT_EQ(engine.LinkState(), kLinkReady);

    // One value by its read code, on the channel the re-read chose.
    mark = TraceSize();
    notes = RunToEnd([](Engine& e) { return e.ReadSensorValue(29); });
    EXPECT_EQ(TextRequests(mark), (Texts{"@MWSW ***,2", "@RRPI"}));
    const SensorValueGroup<3> pid = engine.CopySensorState().pid;
    EXPECT_TRUE(pid.valid);
    EXPECT_EQ(pid.texts, (std::array<std::string, 3>{"10", "200", "0"}));
}

// A module that does not answer its type read is asked three times; nothing follows.
TEST_F(SensorSimFixture, RereadOfAChannelWithoutAModuleEndsAfterThreeTypeReads) {
    StartSensors(Link::kTcp, {{"channels", Module(2, {{"present", false}})}});
    const std::size_t mark = TraceSize();
    const auto notes = RunToEnd([](Engine& e) { return e.RereadSensor(1); });

    EXPECT_EQ(TextRequests(mark), (Texts{"@MWSW ***,2", "@RRKS", "@RRKS", "@RRKS"}));
    EXPECT_EQ(engine.LinkState(), kLinkFailed);
    EXPECT_EQ(HookCodes(notes).back(), kSequenceEnded);
    EXPECT_EQ(engine.State(), kEngineIdle);
    // The engine goes on with the next operation, on a channel with a module.
    engine.SetSensorChannel(0);
    RunToEnd([](Engine& e) { return e.ReadSensorValue(2); });
    EXPECT_EQ(engine.LinkState(), kLinkReady);
}

// Code 17 with the third value empty: four coefficient writes, K2 left as the module keeps it and
// empty in the SensorState.
TEST_F(SensorSimFixture, ACoefficientWriteSkipsAnEmptyValue) {
    StartSensors(Link::kTcp);
    engine.SetSensorChannel(0);
    const std::size_t mark = TraceSize();
    RunToEnd([](Engine& e) { return e.WriteSensorValue({17, {"1.5", "2.5", "", "4.5", "5.5"}}); });

    EXPECT_EQ(TextRequests(mark), (Texts{"@MWSW ***,1", "@WCK0 ***,1.5", "@WCK1 ***,2.5",
                                         "@WCK3 ***,4.5", "@WCK4 ***,5.5"}));
    EXPECT_EQ(ModuleSetting(1, P::K2), "0");
    EXPECT_EQ(ModuleSetting(1, P::K3), "4.5");
    const SensorState sensor = engine.CopySensorState();
    EXPECT_EQ(sensor.polynomial, (std::array<std::string, 5>{"1.5", "2.5", "", "4.5", "5.5"}));
    EXPECT_EQ(sensor.polynomialValid, (std::array<bool, 5>{true, true, false, true, true}));
}

// The lower explosive limit is sent as the number its text starts with, with one decimal.
TEST_F(SensorSimFixture, TheLowerExplosiveLimitIsWrittenFromTheNumberAtTheTextsStart) {
    StartSensors(Link::kTcp, {{"channels", Module(1, {{"type", "OptoDyn"}})}});
    engine.SetSensorChannel(0);
    const std::size_t mark = TraceSize();
    RunToEnd([](Engine& e) { return e.WriteSensorValue({38, {"12,34"}}); });

    EXPECT_EQ(TextRequests(mark), (Texts{"@MWSW ***,1", "@WCLE ***,12.0"}));
    EXPECT_EQ(ModuleSetting(1, P::LE), "12.0");
    const SensorValue limit = engine.CopySensorState().lowerExplosiveLimit;
    EXPECT_TRUE(limit.valid);
    EXPECT_EQ(limit.text, "12.0");
}

// The internal log: three lines and the end line, four "@WCL1", the header discarded. Then the
// heater switched on empties it, the heater switched off does not.
TEST_P(SensorOverLinks, TheInternalLogAndTheHeaterThatEmptiesIt) {
    StartSensors(
        GetParam(),
        {{"channels",
          Module(1, {{"type", "Semi"}, {"intlog_lines", {"LOG;5;0;6", "1.5;0;2.5", "2;1;3"}}})}});
    engine.SetSensorChannel(0);
    const std::size_t mark = TraceSize();
    auto notes = RunToEnd([](Engine& e) { return e.StartSensorLog(); });

    EXPECT_EQ(TextRequests(mark),
              (Texts{"@MWSW ***,1", "@WCL1 ***,1", "@WCL1 ***,1", "@WCL1 ***,1", "@WCL1 ***,1"}));
    std::vector<std::uint64_t> counts;
    for (const Notification& note : notes) {
        if (note.code == kIntlogChanged) {
            counts.push_back(note.wparam);
        }
    }
    EXPECT_EQ(counts, (std::vector<std::uint64_t>{0, 1, 2}));
    const SensorIntlog log = engine.CopyIntlog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].texts[2], "2.5");
    EXPECT_EQ(engine.CopyIntlog(1).size(), 1u);

    notes = RunToEnd([](Engine& e) { return e.WriteSensorValue({18, {"0"}}); });
    EXPECT_EQ(CountCode(notes, kIntlogChanged), 0u);
    // A write opens the link with reset, which keeps the log.
    EXPECT_EQ(engine.CopyIntlog().size(), 2u);

    notes = RunToEnd([](Engine& e) { return e.WriteSensorValue({18, {"2"}}); });
    EXPECT_EQ(engine.CopySensorState().heating.text, "2");
    EXPECT_EQ(CountCode(notes, kIntlogChanged), 1u);
    EXPECT_TRUE(engine.CopyIntlog().empty());
}

// Factory settings: saved with the calibration password, restored with the manufacturer
// password.
TEST_P(SensorOverLinks, FactorySettingsWithTheirPasswords) {
    StartSensors(GetParam());
    const auto write = [&](const char* averaging) {
        RunToEnd([&](Engine& e) { return e.WriteSensorValue({5, {averaging}}); });
        ASSERT_EQ(ModuleSetting(1, P::AV), averaging);
    };
    engine.SetSensorChannel(0);
    write("0");
    const std::size_t mark = TraceSize();
    RunToEnd([](Engine& e) { return e.LoadFactorySettings(0); });
    EXPECT_EQ(TextRequests(mark), (Texts{"@MWSW ***,1", "@WMMC ***,1"}));
    EXPECT_EQ(engine.LinkState(), kLinkReady);
    EXPECT_EQ(ModuleSetting(1, P::AV), "1");

    write("0");
    RunToEnd([](Engine& e) { return e.SaveFactorySettings(0); });
    EXPECT_EQ(engine.LinkState(), kLinkReady);
    write("1");
    RunToEnd([](Engine& e) { return e.LoadFactorySettings(0); });
    EXPECT_EQ(ModuleSetting(1, P::AV), "0");
}

// An empty manufacturer password is sent as it is; the module refuses it, and so the operation
// fails.
TEST_F(SensorSimFixture, FactorySettingsWithAnEmptyPasswordFail) {
    StartSensors(Link::kTcp);
    engine.SetPasswords({kDevicePassword, "", kCalibrationPassword});
    const std::size_t mark = TraceSize();
    RunToEnd([](Engine& e) { return e.LoadFactorySettings(0); });
    EXPECT_EQ(TextRequests(mark),
              (Texts{"@MWSW ***,1", "@WMMC ***,1", "@WMMC ***,1", "@WMMC ***,1"}));
    EXPECT_EQ(engine.LinkState(), kLinkFailed);
    EXPECT_EQ(engine.State(), kEngineIdle);
}

// The sensor part (analyte code and unit), then the detector part as a device write does it:
// unlock, the channel record, lock.
TEST_P(SensorOverLinks, WriteSensorParametersWritesTheSensorThenTheChannelRecord) {
    StartSensors(GetParam());
    RunToEnd([](Engine& e) { return e.ReadSensorParameters(0); });
    const DeviceState read = engine.CopyDeviceState();
    ASSERT_TRUE(read.channelRecordValid[0]);

    SensorWriteRecord sensorWrite;
    sensorWrite.items[kAnalyteCodeItem] = {"7783-06-4", true};
    sensorWrite.items[kMeasurementUnitItem] = {"ppm", true};
    DeviceWriteRequest deviceWrite;
    deviceWrite.channelRecords[0] = read.channelRecords[0];
    deviceWrite.channelRecords[0][2] = 3;  // the display unit: ppm
    deviceWrite.writeChannelRecord[0] = true;
    const std::size_t mark = TraceSize();
    const auto notes =
        RunToEnd([&](Engine& e) { return e.WriteSensorParameters(0, sensorWrite, deviceWrite); });

    EXPECT_EQ(TextRequests(mark),
              (Texts{"@MWSW ***,1", "@IRID", "@WCCA ***,7783-06-4", "@WCUT ***,ppm"}));
    const std::vector<TracedRequest> writes = test::TracedWrites(Trace());
    ASSERT_GE(writes.size(), 3u);
    EXPECT_TRUE(writes[writes.size() - 3].IsWrite(detector::kAccess));
    EXPECT_TRUE(writes[writes.size() - 2].IsWrite(detector::kChannelRecordBase));
    EXPECT_TRUE(writes.back().IsWrite(detector::kAccess));
    EXPECT_EQ(StateChanges(notes), (StateChangeList{{1, 4}, {4, 1}}));
    const DeviceWriteResult result = engine.CopyWriteResult();
    EXPECT_EQ(result.status[kAnalyteCodeItem], kWritten);
    EXPECT_EQ(result.status[kMeasurementUnitItem], kWritten);
    EXPECT_EQ(result.status[kItemChannelRecord0], kWritten);
    EXPECT_EQ(ModuleSetting(1, P::CA), "7783-06-4");
    EXPECT_EQ(engine.CopySensorState().analyteCode.text, "7783-06-4");
    EXPECT_EQ(engine.CopyDeviceState().channelRecords[0][2], 3);
}

// What a module that cannot be talked to leaves: the value empty and not valid, nothing changed
// in the module, the engine idle and usable.
TEST_F(SensorSimFixture, AModuleThatCannotBeTalkedToLeavesNothingBehind) {
    StartSensors(
        Link::kTcp,
        {{"channels", Json::array({{{"channel", 1}, {"module", {{"garbage", true}}}},
                                   {{"channel", 2}, {"module", {{"answer_delay_ms", 2000}}}}})}});
    // A wrong access code: the module stays silent and keeps its setting.
    engine.SetPasswords({kDevicePassword, kManufacturerPassword, "wrong"});
    engine.SetSensorChannel(2);
    RunToEnd([](Engine& e) { return e.WriteSensorValue({5, {"0"}}); });
    EXPECT_EQ(ModuleSetting(3, P::AV), "1");
    EXPECT_FALSE(engine.CopySensorState().averaging.valid);
    EXPECT_EQ(engine.State(), kEngineIdle);

    engine.SetPasswords({kDevicePassword, kManufacturerPassword, kCalibrationPassword});
    for (const int channel : {0, 1}) {  // garbage, then an answer too late for the link
        engine.SetSensorChannel(channel);
        RunToEnd([](Engine& e) { return e.ReadSensorValue(4); });
        EXPECT_FALSE(engine.CopySensorState().averaging.valid) << channel;
        EXPECT_EQ(engine.State(), kEngineIdle);
    }
    // The late answer does not stand in for the next one.
    engine.SetSensorChannel(2);
    RunToEnd([](Engine& e) { return e.ReadSensorValue(4); });
    const SensorValue averaging = engine.CopySensorState().averaging;
    EXPECT_TRUE(averaging.valid);
    EXPECT_EQ(averaging.text, "1");
}

// The terminal page's channel switch: "@MWSW" on the window thread, only while the channel mask
// is known from a read since the last operation that reset the records, on a link it opens when
// it is closed. A terminal command keeps the records, so the switch works after it.
TEST_F(SensorSimFixture, ChannelSwitchNeedsTheChannelMask) {
    StartSensors(Link::kTcp, {{"common", {{"SensorsMask", 0b11}}}});
    std::size_t mark = TraceSize();
    EXPECT_FALSE(engine.SwitchSensorChannel(0));
    EXPECT_TRUE(TextRequests(mark).empty());

    RunToEnd([](Engine& e) { return e.ReadSensorParameters(0); });
    mark = TraceSize();
    EXPECT_TRUE(engine.SwitchSensorChannel(2));  // past the two channels of the mask: 5
    engine.CloseLink();
    EXPECT_TRUE(engine.SwitchSensorChannel(1));
    EXPECT_EQ(engine.LinkState(), kLinkReady);
    EXPECT_EQ(TextRequests(mark), (Texts{"@MWSW ***,5", "@MWSW ***,2"}));

    RunToEnd([](Engine& e) { return e.SendTerminalCommand("@RRDT"); });
    mark = TraceSize();
    EXPECT_TRUE(engine.SwitchSensorChannel(0));
    EXPECT_EQ(TextRequests(mark), (Texts{"@MWSW ***,1"}));
}

}  // namespace
}  // namespace kavrim::e2e
