#include "cli/PasswordSource.h"

#include <cstdlib>

#include "core/settings/DefaultsFile.h"

namespace kavrim::cli {
namespace {

std::string Resolve(const char* variable, std::string_view defaultsKey) {
    if (const char* value = std::getenv(variable); value != nullptr) {
        return value;
    }
    return Defaults().ReadString("Words", defaultsKey, "");
}

}  // namespace

AccessPasswords ResolvePasswords() {
    return AccessPasswords{Resolve("KAVRIM_DEVICE_PASSWORD", "MbWr"),
                           Resolve("KAVRIM_MANUFACTURER_PASSWORD", "Wr"),
                           Resolve("KAVRIM_CALIBRATION_PASSWORD", "St")};
}

}  // namespace kavrim::cli
