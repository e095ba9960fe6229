// Key and certificate generation and checks with OpenSSL 3's EVP, X509 and
// X509v3 calls.
#include "SelfSignedCertificate.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <functional>
#include <memory>
#include <stdexcept>

#include "PrivateFile.h"

namespace {

// Keeps a self-signed TLS pair in a folder and replaces it when it no longer serves.
// ensureSelfSignedCertificate asks whyNotKept for a reason to reject the stored pair; an empty
// answer keeps it, while a reason leads to writeSelfSignedCertificate and is passed back to the
// caller. Loading failures come back as null pointers and become such reasons, whereas failures
// while making a pair go through check and throw. What the writer puts in, such as names,
// serverAuth and lifetime, must satisfy whyNotKept, or a new pair would be made on each call.
constexpr const char* kCommonName = "particles phone remote";
constexpr int kSerialBits = 64;
constexpr long kSecondsPerDay = 24L * 60 * 60;
// What phones accept at most (Apple's rule for iOS 13 and later).
constexpr int kMostDaysPhonesAccept = 825;

// The free function is a template argument, so the owning pointers below store no function
// pointer, and objects are released on the exceptions check throws as well.
template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Memory = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using Number = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;
using Extension = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;

void check(bool ok, const char* what) {
    if (!ok) {
        // OpenSSL's error queue belongs to the thread, so entries left here could be taken for the
        // failure of a later, unrelated call.
        ERR_clear_error();
        throw std::runtime_error(std::string("making the certificate failed: ") + what);
    }
}

std::string pemText(const std::function<int(BIO*)>& write) {
    Memory bio(BIO_new(BIO_s_mem()));
    check(bio != nullptr && write(bio.get()) == 1, "PEM encoding");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // The data pointer refers to memory owned by the BIO, so the text is copied out before bio is
    // destroyed.
    return std::string(data, static_cast<std::size_t>(size));
}

Certificate readCertificate(const std::string& path) {
    Memory bio(BIO_new_file(path.c_str(), "r"));
    // A file that is missing and one that does not parse both give null. whyNotKept tells the
    // cases apart only by whether the other half of the pair loaded.
    Certificate cert(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    ERR_clear_error();
    return cert;
}

Key readKey(const std::string& path) {
    Memory bio(BIO_new_file(path.c_str(), "r"));
    Key key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    ERR_clear_error();
    return key;
}

void addExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate stands as both issuer and subject, since it is self-signed.
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    Extension extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str()));
    // X509_add_ext stores a copy, so extension still owns and frees its own object. The -1 appends
    // it at the end.
    check(extension != nullptr && X509_add_ext(cert, extension.get(), -1) == 1, "extension");
}

std::string subjectAltName(const CertificateNames& names) {
    std::string san;
    for (const std::string& a : names.addresses) {
        san += (san.empty() ? "IP:" : ",IP:") + a;
    }
    for (const std::string& h : names.hostNames) {
        san += (san.empty() ? "DNS:" : ",DNS:") + h;
    }
    return san;
}

// Why the pair in the files will not do, or empty when it will.
std::string whyNotKept(const CertificateFiles& files, const CertificateNames& names) {
    const Certificate cert = readCertificate(files.certificate);
    const Key key = readKey(files.privateKey);
    if (!cert && !key) {
        return "none was there";
    }
    if (!cert || !key) {
        return "the certificate or its key could not be read";
    }
    if (X509_check_private_key(cert.get(), key.get()) != 1) {
        ERR_clear_error();
        return "the key does not match the certificate";
    }
    std::time_t renewBy = std::time(nullptr) + kCertificateRenewalDays * kSecondsPerDay;
    // X509_cmp_time gives -1 when notAfter is at or before renewBy and 0 when the time cannot be
    // read, so <= 0 also replaces a certificate with an unreadable date. With 30 days, renewBy is
    // 2592000 seconds from now.
    if (X509_cmp_time(X509_get0_notAfter(cert.get()), &renewBy) <= 0) {
        return "it expires within " + std::to_string(kCertificateRenewalDays) + " days";
    }
    int days = 0;
    int seconds = 0;
    // The difference comes as whole days plus leftover seconds. Exactly 825 days passes, and 825
    // days and 1 second does not. The 820 days used for new pairs stay below this limit.
    if (ASN1_TIME_diff(&days, &seconds, X509_get0_notBefore(cert.get()), X509_get0_notAfter(cert.get())) != 1 ||
        days > kMostDaysPhonesAccept || (days == kMostDaysPhonesAccept && seconds > 0)) {
        return "it is valid for longer than phones accept";
    }
    // The flag has to be tested first: without the extension, OpenSSL reports all usages as set,
    // and the second test alone would pass.
    if ((X509_get_extension_flags(cert.get()) & EXFLAG_XKUSAGE) == 0 ||
        (X509_get_extended_key_usage(cert.get()) & XKU_SSL_SERVER) == 0) {
        return "it is not marked for serving TLS";
    }
    for (const std::string& a : names.addresses) {
        // Comparing with 1 also catches the negative results for a malformed address or an
        // internal error.
        if (X509_check_ip_asc(cert.get(), a.c_str(), 0) != 1) {
            return "it does not name " + a;
        }
    }
    for (const std::string& h : names.hostNames) {
        // Without this flag OpenSSL may fall back to the common name when the certificate has no
        // DNS entries, but the name has to be in the subjectAltName.
        if (X509_check_host(cert.get(), h.data(), h.size(), X509_CHECK_FLAG_NEVER_CHECK_SUBJECT, nullptr) != 1) {
            return "it does not name " + h;
        }
    }
    return "";
}

bool isDnsName(const std::string& name) {
    return !name.empty() && name.front() != '-' && name.front() != '.' &&
           std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.'; });
}

}  // namespace

CertificateNames certificateNamesFor(const std::string& printedAddress, const std::string& hostName) {
    CertificateNames names{{printedAddress}, {}};
    // A host name that does not qualify is left out instead of failing, so the certificate then
    // names the address alone.
    if (isDnsName(hostName)) {
        names.hostNames.push_back(hostName);
    }
    return names;
}

void writeSelfSignedCertificate(const std::string& folder, const CertificateNames& names, long validityDays) {
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key generation");
    Certificate cert(X509_new());
    check(cert != nullptr, "certificate allocation");
    // The field counts from zero, so 2 means version 3, which is the version that allows
    // extensions.
    check(X509_set_version(cert.get(), 2) == 1, "version");  // X.509 v3
    Number serial(BN_new());
    // A random serial keeps successive certificates apart, as they all carry the same issuer name.
    // The number is written straight into the serial field the certificate owns.
    check(serial && BN_rand(serial.get(), kSerialBits, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1 &&
              BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert.get())) != nullptr,
          "serial number");
    check(X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0) != nullptr &&
              X509_gmtime_adj(X509_getm_notAfter(cert.get()), validityDays * kSecondsPerDay) != nullptr,
          "validity");
    // This pointer belongs to cert and must not be freed. Entries added through it change the
    // certificate's subject directly.
    X509_NAME* name = X509_get_subject_name(cert.get());
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(kCommonName), -1,
                                     -1, 0) == 1,
          "subject");
    // The issuer is copied from the subject, so the common name must already have been added.
    check(X509_set_issuer_name(cert.get(), name) == 1, "issuer");
    check(X509_set_pubkey(cert.get(), key.get()) == 1, "public key");
    addExtension(cert.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(cert.get(), NID_key_usage, "critical,digitalSignature");
    addExtension(cert.get(), NID_ext_key_usage, "serverAuth");
    const std::string san = subjectAltName(names);
    if (!san.empty()) {
        addExtension(cert.get(), NID_subject_alt_name, san);
    }
    // The signature covers all the fields and extensions set above, so nothing in the certificate
    // may change after this. X509_sign returns the signature's size, hence > 0 and not == 1.
    check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signature");

    writePrivateFile(folder + "/key.pem", pemText([&](BIO* b) {
                         return PEM_write_bio_PrivateKey(b, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
                     }));
    writePrivateFile(folder + "/cert.pem", pemText([&](BIO* b) { return PEM_write_bio_X509(b, cert.get()); }));
}

CertificateFiles ensureSelfSignedCertificate(const std::string& folder, const CertificateNames& names) {
    // These names must match the ones writeSelfSignedCertificate stores under, since the returned
    // paths are not taken from it.
    CertificateFiles files{folder + "/cert.pem", folder + "/key.pem", false, ""};
    files.why = whyNotKept(files, names);
    if (files.why.empty()) {
        return files;
    }
    writeSelfSignedCertificate(folder, names, kCertificateValidityDays);
    files.created = true;
    return files;
}
