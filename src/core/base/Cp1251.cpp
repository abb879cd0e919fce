// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Cp1251.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace kavrim {
namespace {

// Runs iconv over the whole input; an input sequence it cannot convert becomes one '?', and the
// input moves on by one byte (a lead byte of a broken UTF-8 sequence is skipped on its own).
std::string Convert(const char* to, const char* from, std::string_view input) {
    iconv_t cd = iconv_open(to, from);
    // iconv_open's failure value is (iconv_t)-1.
    if (cd == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
        return std::string(input);
    }
    std::string out;
    out.reserve(input.size() * 2);
    std::vector<char> buffer(256);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), buffer.size() - outLeft);
        if (rc != static_cast<std::size_t>(-1)) {
            continue;
        }
        if (errno == E2BIG) {
            continue;
        }
        // EILSEQ or EINVAL: skip the offending byte, then any UTF-8 continuation bytes.
        out.push_back('?');
        ++in;
        --inLeft;
        if (std::string_view(from) == "UTF-8") {
            while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80) {
                ++in;
                --inLeft;
            }
        }
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string Utf8ToCp1251(std::string_view utf8) {
    return Convert("CP1251", "UTF-8", utf8);
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
    return Convert("UTF-8", "CP1251", cp1251);
}

}  // namespace kavrim
