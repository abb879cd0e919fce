#include "cli/PasswordSource.h"

#include <cstdlib>

#include "core/base/Cp1251.h"
#include "core/base/DefaultsFile.h"

namespace kavrim::cli {
namespace {

// Passwords travel on the link in the detector's code page.
std::string Resolve(const char* variable, std::string_view defaultsKey) {
    if (const char* value = std::getenv(variable); value != nullptr) {
        return Utf8ToCp1251(value);
    }
    return Utf8ToCp1251(Defaults().ReadString("Words", defaultsKey, ""));
}

}  // namespace

AccessPasswords ResolvePasswords() {
    return AccessPasswords{Resolve("KAVRIM_DEVICE_PASSWORD", "MbWr"),
                           Resolve("KAVRIM_MANUFACTURER_PASSWORD", "Wr"),
                           Resolve("KAVRIM_CALIBRATION_PASSWORD", "St")};
}

}  // namespace kavrim::cli
