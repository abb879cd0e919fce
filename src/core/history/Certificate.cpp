#include "core/history/Certificate.h"

#include <algorithm>

namespace kavrim {

bool Certificate::Passed() const {
    return !channels.empty() && std::all_of(channels.begin(), channels.end(),
                                            [](const CertificateChannel& c) { return c.passed; });
}

}  // namespace kavrim
