// SPDX-License-Identifier: GPL-3.0-or-later
// A parameter profile file as the parameter pages load it: any bytes, of any size up to and
// past the limit of a profile file.
//
// One input: a byte whose two low bits pad the file with a comment line to exactly the limit
// (2) or one byte past it (3), then the file's bytes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzFolder.h"
#include "FuzzInput.h"
#include "core/base/IniFile.h"
#include "core/settings/ProfileFile.h"
#include "core/settings/ProfileIo.h"

namespace {

// The profile as its written text: texts compare where a NaN would not.
std::string Written(const kavrim::ParameterProfile& profile) {
    kavrim::IniFile fresh;
    kavrim::ProfileFileValues values(fresh);
    kavrim::WriteParameterProfile(values, profile);
    return fresh.Text();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavrim;
    fuzz::FuzzInput input(data, size);
    const unsigned padding = input.Byte() & 3u;
    const fuzz::Bytes rest = input.Rest();
    std::string content(rest.begin(), rest.end());
    if (padding >= 2) {
        const std::size_t target = kMaxProfileFileBytes + (padding - 2);
        if (content.size() + 3 <= target) {
            content = ";" + std::string(target - content.size() - 3, 'x') + "\r\n" + content;
        }
    }
    const std::filesystem::path path = fuzz::RunFolder() / "profile.ini";
    fuzz::WriteWholeFile(path, content);

    const ParameterProfile loaded = LoadProfileFile(path);
    IniFile ini(content.size() <= kMaxProfileFileBytes ? content : std::string());
    KAVRIM_FUZZ_ASSERT(Written(loaded) == Written(ReadParameterProfile(ProfileFileValues(ini))));
    return 0;
}
