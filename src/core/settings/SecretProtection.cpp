// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/SecretProtection.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "core/base/Log.h"
#include "core/base/UserFolders.h"

namespace kavrim {
namespace {

// Seals texts with libsodium's secretbox and opens them again, using one key that is read from a
// file and then held in key_. Protect gets the key through KeyMadeIfMissing, which may create the
// file; Unprotect uses ExistingKey, which does not, and hands back its input when a step fails.
// The file helpers accept a key file only with the right owner, private access and exactly the
// expected length. key_ is mutable because these const methods fill it on first use.
constexpr std::string_view kPrefix = "enc:";
constexpr int kBase64Variant = sodium_base64_VARIANT_ORIGINAL;
// Far above any password; a longer value is not ours and is taken as plain text.
constexpr std::size_t kMaxProtectedChars = 64 * 1024;

// sodium_init returns 1 when the library is already initialised, so only a negative result is a
// failure. The static runs the call once and remembers the outcome for the whole process.
bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// A key that others can read protects nothing: a key file of this user that others may read
// is made private again (and said so), one of another user is not used.
bool KeyFileIsPrivate(int fd, const std::filesystem::path& path) {
    struct stat status {};
    // Asking about the open descriptor, not the path, ties the answer to the very file that is
    // read afterwards, even if the name is replaced meanwhile.
    if (::fstat(fd, &status) != 0) {
        return false;
    }
    if (status.st_uid != ::geteuid()) {
        LogWarning("the key file ", path.string(), " belongs to another user: not used");
        return false;
    }
    // The mask covers the group and other bits: 0600 gives 0 and passes, while 0640 leaves 040 and
    // goes on to the repair.
    if ((status.st_mode & 077) == 0) {
        return true;
    }
    if (::fchmod(fd, 0600) != 0) {
        LogWarning("the key file ", path.string(), " can be read by others and cannot be made ",
                   "private (", std::strerror(errno), "): not used");
        return false;
    }
    LogWarning("the key file ", path.string(), " could be read by others: made private (0600)");
    return true;
}

// Exactly `size` bytes of the file, or false.
bool ReadExactly(const std::filesystem::path& path, unsigned char* out, std::size_t size) {
    // O_NOFOLLOW makes the open fail when the key file's name is itself a symbolic link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    if (!KeyFileIsPrivate(fd, path)) {
        ::close(fd);
        return false;
    }
    std::size_t got = 0;
    unsigned char extra = 0;
    bool ok = true;
    while (ok && got < size) {
        const ssize_t n = ::read(fd, out + got, size - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A read may deliver fewer bytes than asked, so the loop goes on; 0 means the file ended
        // too early and fails like an error.
        ok = n > 0;
        got += ok ? static_cast<std::size_t>(n) : 0;
    }
    // A longer file is not a key this program made.
    ssize_t more = 0;
    // One more byte is requested to prove the end of the file. Only a result of 0 is accepted, so
    // both an extra byte and a read error refuse the key.
    do {
        more = ok ? ::read(fd, &extra, 1) : 0;
    } while (more < 0 && errno == EINTR);
    ::close(fd);
    return ok && more == 0;
}

// A write may take just a part: if 20 of 32 bytes are accepted, the next round sends the remaining
// 12.
bool WriteAll(int fd, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The process id and the counter keep the names of concurrent programs and repeated calls apart.
// The name stays in the key file's folder because link and rename work within one file system.
std::filesystem::path TemporaryKeyName(const std::filesystem::path& keyFile) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path name = keyFile;
    name += ".new." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    return name;
}

std::string Base64(const std::vector<unsigned char>& bytes) {
    std::string text(sodium_base64_encoded_len(bytes.size(), kBase64Variant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), kBase64Variant);
    text.resize(text.size() - 1);  // the terminating zero
    return text;
}

std::optional<std::vector<unsigned char>> FromBase64(std::string_view text) {
    // Four characters carry three bytes, and the extra 3 covers an incomplete last group: 10
    // characters get room for 9 bytes.
    std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    // Decoding stops at the first foreign character and can still report success, so the end
    // pointer must also show that the whole text was used.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                          &end, kBase64Variant) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    bytes.resize(length);
    return bytes;
}

}  // namespace

SecretProtection::SecretProtection(std::filesystem::path keyFile) : keyFile_(std::move(keyFile)) {}

SecretProtection::~SecretProtection() {
    if (key_) {
        // sodium_memzero is used because the compiler may drop an ordinary clearing of memory that
        // is about to be released.
        sodium_memzero(key_->data(), key_->size());
    }
}

const SecretProtection::Key* SecretProtection::ExistingKey() const {
    // A failed read is not remembered, so the next call tries the file again; KeyMadeIfMissing
    // depends on this when another program has just placed a key.
    if (!key_ && SodiumReady()) {
        Key key{};
        if (ReadExactly(keyFile_, key.data(), key.size())) {
            key_ = key;
        }
        sodium_memzero(key.data(), key.size());
    }
    return key_ ? &*key_ : nullptr;
}

// The key is written to a private new file first and then linked into place, so a key file is
// never seen half-written and two programs that start together agree on one key.
const SecretProtection::Key* SecretProtection::KeyMadeIfMissing() const {
    if (const Key* existing = ExistingKey()) {
        return existing;
    }
    if (!SodiumReady()) {
        return nullptr;
    }
    MakePrivateFolders(keyFile_.parent_path());
    const std::filesystem::path fresh = TemporaryKeyName(keyFile_);
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return nullptr;
    }
    Key key{};
    randombytes_buf(key.data(), key.size());
    // The bytes are flushed to disk before the file gets its final name, so that name does not
    // point at a key still waiting to be written.
    const bool written = WriteAll(fd, key.data(), key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    bool placed = false;
    if (written) {
        // link refuses to replace an existing name. If another program was faster, the ExistingKey
        // call in the next branch loads its key, and the one made here is dropped.
        if (::link(fresh.c_str(), keyFile_.c_str()) == 0) {
            placed = true;
        } else if (errno == EEXIST && ExistingKey() == nullptr) {
            // A key file that is no key (wrong length): nothing it sealed can be opened anyway.
            placed = ::rename(fresh.c_str(), keyFile_.c_str()) == 0;
        }
    }
    ::unlink(fresh.c_str());
    if (placed && !key_) {
        key_ = key;
    }
    sodium_memzero(key.data(), key.size());
    return key_ ? &*key_ : nullptr;
}

std::optional<std::string> SecretProtection::Protect(std::string_view plain) const {
    const Key* key = KeyMadeIfMissing();
    if (key == nullptr) {
        return std::nullopt;
    }
    // The layout is a 24-byte nonce, a 16-byte tag and as many bytes as the plain text: 10
    // characters make 50 bytes, or 68 in base64.
    std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                      plain.size());
    unsigned char* nonce = sealed.data();
    // A nonce must not repeat under the same key, so each call draws a new one; equal passwords
    // therefore give different stored texts.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                          key->data());
    return std::string(kPrefix) + Base64(sealed);
}

std::string SecretProtection::Unprotect(std::string_view stored) const {
    if (!stored.starts_with(kPrefix) || stored.size() > kMaxProtectedChars || !SodiumReady()) {
        return std::string(stored);
    }
    const auto sealed = FromBase64(stored.substr(kPrefix.size()));
    // This check keeps the two size subtractions below from wrapping around. Exactly 40 bytes is
    // allowed and stands for an empty text.
    if (!sealed || sealed->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        return std::string(stored);
    }
    const Key* key = ExistingKey();
    if (key == nullptr) {
        return std::string(stored);
    }
    const unsigned char* nonce = sealed->data();
    const unsigned char* box = nonce + crypto_secretbox_NONCEBYTES;
    const std::size_t boxSize = sealed->size() - crypto_secretbox_NONCEBYTES;
    std::string plain(boxSize - crypto_secretbox_MACBYTES, '\0');
    // The tag is verified while opening, so a wrong key or a changed byte ends here and the plain
    // buffer is not returned.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), box, boxSize,
                                   nonce, key->data()) != 0) {
        return std::string(stored);
    }
    return plain;
}

}  // namespace kavrim
