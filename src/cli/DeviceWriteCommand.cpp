// SPDX-License-Identifier: GPL-3.0-or-later
// "device write": one prepared profile into the connected detector, item by item, with the
// outcome of each item printed so that a service centre sees at once what happened.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/DeviceWriteOptions.h"
#include "cli/EngineCommands.h"
#include "cli/EngineSession.h"
#include "cli/ExitCode.h"
#include "cli/PasswordSource.h"
#include "cli/Progress.h"
#include "core/device/DeviceWriteItems.h"
#include "core/device/DeviceWriteRequestBuilder.h"
#include "core/modbus/ModbusFrame.h"

namespace kavrim::cli {
namespace {

using Json = nlohmann::ordered_json;

// One line of the result: an item's name and how its write ended.
struct ItemOutcome {
    std::string name;
    // An item counts as not attempted until a status is known for it.
    std::int32_t status = kNotAttempted;
};

// Reads the detector the request is built on; false with the exit code when it did not work.
bool ReadBeforeWrite(EngineSession& session, std::ostream& err, DeviceState& state, int& exit) {
    const auto outcome = session.Run([](Engine& engine) { return engine.ReadDeviceParameters(); });
    // Handled apart from the other outcomes so that the message can say that nothing was written;
    // the rest get their text and exit code from Report.
    if (outcome == EngineSession::Outcome::kFailed) {
        PrintError(err, "the detector did not answer the identification; nothing was written");
        exit = kExitExchangeFailed;
        return false;
    }
    if (outcome != EngineSession::Outcome::kCompleted) {
        exit = session.Report(outcome, "reading the detector");
        return false;
    }
    state = session.GetEngine().CopyDeviceState();
    return true;
}

// The blocks the checked groups need but the read did not bring, as "common, lorawan".
std::string MissingBlocks(const DeviceState& state) {
    std::string missing;
    // The order here is the order in the message. Only the valid flags are looked at, not which
    // groups are checked.
    const std::pair<bool, const char*> blocks[] = {{state.commonValid, "common"},
                                                   {state.communicationValid, "communication"},
                                                   {state.lorawanValid, "lorawan"}};
    for (const auto& [valid, name] : blocks) {
        if (!valid) {
            missing += missing.empty() ? name : std::string(", ") + name;
        }
    }
    return missing;
}

// The request of the device parameter page for this profile, with the identification items
// only when the options give them.
bool BuildRequest(const DeviceWriteOptions& options, const ParameterProfile& profile,
                  const DeviceState& lastRead, DeviceWriteRequest& request, std::string& error) {
    const DeviceGroupSwitches& groups = profile.deviceGroups;
    const bool anyGroup = std::any_of(groups.begin(), groups.end(), [](bool on) { return on; });
    // Without a checked group an unread block does not stop the command, and the request is built
    // from whatever was read.
    if (anyGroup && !DeviceWritePossible(lastRead, groups)) {
        // Unchecked groups write back what was read, so an unread block cannot be written.
        error = "the detector's parameter blocks could not be read (" + MissingBlocks(lastRead) +
                "); nothing was written";
        return false;
    }
    DeviceIdentification identification;
    // The 0 and today's date only fill the structure when an option is missing; the two switches
    // below are then turned off, so neither value is marked for writing.
    identification.serialNumber = options.serialNumber.value_or(0);
    identification.verificationDate = options.verificationDate.value_or(TodayUtc());
    request = BuildDeviceWriteRequest(profile.device, groups, identification, lastRead);
    // Both sides are needed: the builder must have asked for the serial number and the option must
    // be given. The verification date follows the same rule.
    request.writeSerialNumber = request.writeSerialNumber && options.serialNumber.has_value();
    request.writeVerificationDate =
        request.writeVerificationDate && options.verificationDate.has_value();
    // The clock and the journals follow the options alone, whatever the builder put there.
    request.setClock = options.setClock;
    request.clearJournals = options.clearJournals;
    return true;
}

// Counts the items that have been dealt with, failed ones included, so the progress can reach its
// total even when writes are refused.
std::uint32_t CountDone(const DeviceWriteResult& result,
                        const std::vector<DeviceWriteItem>& items) {
    return static_cast<std::uint32_t>(
        std::count_if(items.begin(), items.end(), [&](const DeviceWriteItem& item) {
            // The slot is tested first because an empty optional must not be dereferenced. The
            // same test forms the total in RunDeviceWrite, so the count cannot exceed it.
            return item.resultSlot && result.status[*item.resultSlot] != kNotAttempted;
        }));
}

// The detector does not answer for the clear-journals command itself: a read after the write
// shows whether both journals are empty now.
std::int32_t ClearJournalsOutcome(EngineSession& session) {
    const auto outcome = session.Run([](Engine& engine) { return engine.ReadDeviceParameters(); });
    // A check that could not be made counts as a failed clear, as nothing then confirms it.
    if (outcome != EngineSession::Outcome::kCompleted) {
        return kWriteFailed;
    }
    const DeviceState state = session.GetEngine().CopyDeviceState();
    const auto& indexes = state.journalIndexes;
    // A journal is empty when its oldest index equals its write index: 120 and 120 is empty, 120
    // and 125 is not. Both journals are compared, and indexes that were not read count as not
    // empty.
    const bool empty = state.journalIndexesValid && indexes[kEventOldest] == indexes[kEventWrite] &&
                       indexes[kMeOldest] == indexes[kMeWrite];
    return empty ? kWritten : kWriteFailed;
}

// The value of ok goes only into the JSON; the plain lines show the status of each item.
void PrintOutcomes(std::ostream& out, const std::vector<ItemOutcome>& outcomes, bool ok,
                   bool json) {
    if (!json) {
        for (const ItemOutcome& item : outcomes) {
            out << item.name << ": " << WriteStatusText(item.status) << '\n';
        }
        return;
    }
    // Starts as an array so that a request without items prints an empty list and not null.
    Json items = Json::array();
    for (const ItemOutcome& item : outcomes) {
        items.push_back({{"name", item.name}, {"outcome", WriteStatusText(item.status)}});
    }
    out << Json{{"ok", ok}, {"items", items}}.dump(2) << '\n';
}

// Modbus exception 6, "server device busy".
constexpr std::int32_t kResultBusy = 6;

// Why the unlock failed, by its answer: a busy detector is not a wrong password.
std::string UnlockFailureText(const DeviceWriteResult& result) {
    switch (result.unlockResult) {
        case modbus::kResultAcknowledge:
        case kResultBusy:
            return "the detector was busy and did not take the unlock (exception " +
                   std::to_string(result.unlockResult) + "); nothing was written, try again";
        case modbus::kResultNoAnswer:
            return "the detector did not answer the unlock; nothing was written";
        default:
            return "the detector refused the device password (KAVRIM_DEVICE_PASSWORD); nothing "
                   "was written";
    }
}

// "common, lorawan": the items the detector did not take.
std::string FailedNames(const std::vector<ItemOutcome>& outcomes) {
    std::string failed;
    for (const ItemOutcome& item : outcomes) {
        if (item.status == kWriteFailed) {
            failed += failed.empty() ? item.name : ", " + item.name;
        }
    }
    return failed;
}

// One line on stderr that says why the write did not fully succeed.
void ReportFailure(EngineSession& session, std::ostream& err, EngineSession::Outcome outcome,
                   const std::vector<ItemOutcome>& outcomes) {
    switch (outcome) {
        case EngineSession::Outcome::kCompleted:
            PrintError(err, "the detector refused or did not confirm: " + FailedNames(outcomes));
            break;
        case EngineSession::Outcome::kFailed:
            // The write identifies the detector again before it unlocks it.
            if (const std::string note = MissingDefaultsNote();
                !note.empty() && ResolvePasswords().device.empty()) {
                PrintError(err, "the device password is unknown: " + note +
                                    "; set KAVRIM_DEVICE_PASSWORD or install the defaults file; "
                                    "nothing was written");
            } else if (session.GetEngine().CopyDeviceState().identifierValid) {
                PrintError(err, UnlockFailureText(session.GetEngine().CopyWriteResult()));
            } else {
                PrintError(err,
                           "the detector did not answer the identification; nothing was written");
            }
            break;
        case EngineSession::Outcome::kNotOpened:
        case EngineSession::Outcome::kInterrupted:
            session.Report(outcome, "writing the detector");
            break;
    }
}

int ExitCodeOf(EngineSession::Outcome outcome) {
    if (outcome == EngineSession::Outcome::kInterrupted) {
        return kExitInterrupted;
    }
    return outcome == EngineSession::Outcome::kNotOpened ? kExitLinkFailed : kExitExchangeFailed;
}

}  // namespace

int RunDeviceWrite(CommandContext& context, const CommandArgs& args) {
    DeviceWriteOptions options;
    ParameterProfile profile;
    std::string error;
    if (!ParseDeviceWriteOptions(args, options, error)) {
        PrintError(context.err, error);
        return kExitUsage;
    }
    if (!LoadWriteProfile(options.profilePath, {true, std::nullopt, args.Has("--allow-defaults")},
                          profile, error)) {
        PrintError(context.err, error);
        return kExitUsage;
    }
    if (const auto problem = WritePlanProblem(options, profile)) {
        PrintError(context.err, *problem);
        return kExitUsage;
    }

    EngineSession session(context.err);
    if (!session.Open(context.link, context.trace)) {
        return kExitLinkFailed;
    }
    // The write is built on what this read brings: over a lossy link it retries as a journal
    // read does, instead of giving up on one lost answer.
    session.GetEngine().SetRetryEveryRead(true);
    DeviceState lastRead;
    int exit = kExitOk;
    if (!ReadBeforeWrite(session, context.err, lastRead, exit)) {
        return exit;
    }
    DeviceWriteRequest request;
    if (!BuildRequest(options, profile, lastRead, request, error)) {
        PrintError(context.err, error);
        return kExitExchangeFailed;
    }

    const std::vector<DeviceWriteItem> items = RequestedDeviceWriteItems(request);
    Engine& engine = session.GetEngine();
    EngineSession::Outcome outcome;
    {
        Progress progress(context.err, "writing the detector");
        // The clear-journals command has no status of its own to count.
        const auto total = static_cast<std::uint32_t>(
            std::count_if(items.begin(), items.end(),
                          [](const DeviceWriteItem& item) { return item.resultSlot.has_value(); }));
        outcome = session.Run([&request](Engine& e) { return e.WriteDeviceParameters(request); },
                              [&](const Notification& notification) {
                                  if (notification.code == kDeviceWriteResultChanged) {
                                      const auto done = CountDone(engine.CopyWriteResult(), items);
                                      progress.Update(done, total);
                                      session.SetDoneNote(std::to_string(done) + " of " +
                                                          std::to_string(total) + " items written");
                                  }
                                  return true;
                              });
    }
    const DeviceWriteResult result = engine.CopyWriteResult();
    std::vector<ItemOutcome> outcomes;
    for (const DeviceWriteItem& item : items) {
        std::int32_t status = kNotAttempted;
        if (item.resultSlot) {
            status = result.status[*item.resultSlot];
        } else if (outcome == EngineSession::Outcome::kCompleted) {
            status = ClearJournalsOutcome(session);
        }
        outcomes.push_back({item.name, status});
    }

    const bool ok = outcome == EngineSession::Outcome::kCompleted &&
                    std::none_of(outcomes.begin(), outcomes.end(), [](const ItemOutcome& item) {
                        return item.status == kWriteFailed;
                    });
    PrintOutcomes(context.out, outcomes, ok, options.json);
    if (ok) {
        return kExitOk;
    }
    ReportFailure(session, context.err, outcome, outcomes);
    return ExitCodeOf(outcome);
}

}  // namespace kavrim::cli
