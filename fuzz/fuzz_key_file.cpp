// SPDX-License-Identifier: GPL-3.0-or-later
// The key file of the protected settings values: whatever a damaged disk, another program or
// another user left there, with any mode.
//
// One input: a byte whose low bit makes the file readable by others, then the file's bytes.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzFolder.h"
#include "FuzzInput.h"
#include "core/settings/SecretProtection.h"

namespace {

constexpr const char* kSecret = "Pa55word";
// Sealed with a key that is not in any input of a useful size: never opens, stays as stored.
constexpr const char* kForeign =
    "enc:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavrim;
    const std::filesystem::path keyFile = fuzz::RunFolder() / "settings.key";
    fuzz::FuzzInput input(data, size);
    const bool othersMayRead = (input.Byte() & 1) != 0;
    const fuzz::Bytes content = input.Rest();
    std::filesystem::remove(keyFile);
    fuzz::WriteWholeFile(keyFile, std::string(content.begin(), content.end()));
    ::chmod(keyFile.c_str(), othersMayRead ? 0644 : 0600);

    const SecretProtection secrets(keyFile);
    KAVRIM_FUZZ_ASSERT(secrets.Unprotect(kSecret) == kSecret);
    (void)secrets.Unprotect(kForeign);
    const auto sealed = secrets.Protect(kSecret);
    if (sealed) {
        // A key that protects is a key of 32 bytes that only this user can read, and a second
        // reader of the same file opens what the first sealed.
        KAVRIM_FUZZ_ASSERT(*sealed != kSecret);
        KAVRIM_FUZZ_ASSERT(secrets.Unprotect(*sealed) == kSecret);
        struct stat status {};
        KAVRIM_FUZZ_ASSERT(::stat(keyFile.c_str(), &status) == 0);
        KAVRIM_FUZZ_ASSERT((status.st_mode & 077) == 0 && status.st_size == 32);
        KAVRIM_FUZZ_ASSERT(SecretProtection(keyFile).Unprotect(*sealed) == kSecret);
    }
    return 0;
}
