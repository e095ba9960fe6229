// The server's TLS identity: a self-signed certificate made on first start
// and kept, so a phone that accepted it once is not asked again.
#pragma once

#include <string>

struct CertificateFiles {
    std::string certificate;  // PEM
    std::string privateKey;   // PEM, mode 0600
    bool created;             // made on this start
};

// Uses cert.pem and key.pem in folder, making both (P-256 key, ten years,
// common name "particles phone remote") when either is missing or
// unreadable. Throws std::runtime_error when OpenSSL or the files fail.
CertificateFiles ensureSelfSignedCertificate(const std::string& folder);
