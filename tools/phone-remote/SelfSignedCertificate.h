// The server's TLS identity: a self-signed certificate made on first start
// and kept, so a phone that accepted it once is not asked again, for as long
// as phones still accept it. Phones (iOS 13 and later, and browsers after
// them) refuse a server certificate without a subjectAltName naming the
// address they opened, without extendedKeyUsage serverAuth, or valid for
// more than 825 days.
#pragma once

#include <string>
#include <vector>

// What the certificate must name: the addresses the program prints for
// phones (IPv4 text) and this machine's host names.
struct CertificateNames {
    std::vector<std::string> addresses;
    std::vector<std::string> hostNames;
};

struct CertificateFiles {
    std::string certificate;  // PEM
    std::string privateKey;   // PEM, mode 0600
    bool created;             // made on this start
    std::string why;          // when created: why the old pair, if any, was not kept
};

// Made certificates are valid for this long, and replaced at start once
// they expire within kRenewalDays.
constexpr long kCertificateValidityDays = 820;
constexpr long kCertificateRenewalDays = 30;

// Uses cert.pem and key.pem in folder when they still serve: both readable,
// the key the certificate's, not expiring within kRenewalDays, valid for at
// most 825 days in all, for serverAuth, and naming everything in `names`.
// Otherwise makes a new pair (P-256 key, common name "particles phone
// remote") and says why. Throws std::runtime_error when OpenSSL or the files
// fail.
CertificateFiles ensureSelfSignedCertificate(const std::string& folder, const CertificateNames& names);

// Makes and stores a new pair valid from now for validityDays (the key file
// first, each file replaced whole; a pair left half-written by a crash
// between the two no longer matches and is replaced on the next start).
void writeSelfSignedCertificate(const std::string& folder, const CertificateNames& names, long validityDays);

// Names that a DNS subjectAltName can hold: the host name as given, when it
// is one (letters, digits, '-' and '.').
CertificateNames certificateNamesFor(const std::string& printedAddress, const std::string& hostName);
