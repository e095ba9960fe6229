// Token generation and comparison over OpenSSL.
#include "PairingToken.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>

#include "PrivateFile.h"

// Draws 16 random bytes and spells each as two lowercase hex digits, compares a presented token
// with the expected one, and keeps one token in a file across runs. The kept token is reused only
// when the file's first line is exactly 32 hex digits; otherwise a new one replaces the file's
// content.
std::string makePairingToken() {
    unsigned char bytes[kTokenHexDigits / 2];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        throw std::runtime_error("no random bytes for the pairing token");
    }
    static const char kHex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        token += kHex[b >> 4];
        token += kHex[b & 0xf];
    }
    return token;
}

bool tokenMatches(std::string_view expected, std::string_view presented) {
    // An empty expected token matches nothing, not even an empty one. Equal sizes also keep
    // CRYPTO_memcmp within both buffers.
    if (expected.empty() || presented.size() != expected.size()) {
        return false;
    }
    return CRYPTO_memcmp(expected.data(), presented.data(), expected.size()) == 0;
}

std::string keptPairingToken(const std::string& path) {
    std::string token;
    std::ifstream in(path);
    if (in && std::getline(in, token) && token.size() == kTokenHexDigits &&
        std::all_of(token.begin(), token.end(),
                    [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; })) {
        return token;
    }
    token = makePairingToken();
    writePrivateFile(path, token + "\n");
    return token;
}
