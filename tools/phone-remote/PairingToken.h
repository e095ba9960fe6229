// The pairing token: whoever can read the address line in the terminal can
// connect, nobody else. 128 bits from OpenSSL's CSPRNG, as 32 hex digits.
#pragma once

#include <string>
#include <string_view>

constexpr std::size_t kTokenHexDigits = 32;

// A fresh token. Throws std::runtime_error when the generator fails.
std::string makePairingToken();

// True when presented is exactly expected. The time taken does not depend on
// where the two differ (only on the length, which is public).
bool tokenMatches(std::string_view expected, std::string_view presented);

// The token kept in `path` (mode 0600), written there from a fresh one when
// the file is missing or does not hold a well-formed token. Throws
// std::runtime_error when it cannot be read or written.
std::string keptPairingToken(const std::string& path);
