// Key and certificate generation with OpenSSL 3's EVP and X509 calls.
#include "SelfSignedCertificate.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "PrivateFile.h"

namespace {

constexpr long kValiditySeconds = 10L * 365 * 24 * 60 * 60;
constexpr const char* kCommonName = "particles phone remote";
constexpr int kSerialBits = 64;

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Memory = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using Number = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("making the certificate failed: ") + what);
}

std::string pemText(const std::function<int(BIO*)>& write) {
    Memory bio(BIO_new(BIO_s_mem()));
    check(bio != nullptr && write(bio.get()) == 1, "PEM encoding");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

bool readable(const std::string& path, bool isKey) {
    std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>> bio(BIO_new_file(path.c_str(), "r"));
    if (!bio) return false;
    if (isKey) return Key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)) != nullptr;
    return Certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) != nullptr;
}

}  // namespace

CertificateFiles ensureSelfSignedCertificate(const std::string& folder) {
    CertificateFiles files{folder + "/cert.pem", folder + "/key.pem", false};
    if (readable(files.certificate, false) && readable(files.privateKey, true)) return files;

    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key generation");
    Certificate cert(X509_new());
    check(cert != nullptr, "certificate allocation");
    check(X509_set_version(cert.get(), 2) == 1, "version");  // X.509 v3
    Number serial(BN_new());
    check(serial && BN_rand(serial.get(), kSerialBits, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1 &&
              BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert.get())) != nullptr,
          "serial number");
    check(X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0) != nullptr &&
              X509_gmtime_adj(X509_getm_notAfter(cert.get()), kValiditySeconds) != nullptr,
          "validity");
    X509_NAME* name = X509_get_subject_name(cert.get());
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(kCommonName), -1,
                                     -1, 0) == 1,
          "subject");
    check(X509_set_issuer_name(cert.get(), name) == 1, "issuer");
    check(X509_set_pubkey(cert.get(), key.get()) == 1, "public key");
    check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signature");

    writePrivateFile(files.privateKey, pemText([&](BIO* b) {
                         return PEM_write_bio_PrivateKey(b, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
                     }));
    writePrivateFile(files.certificate, pemText([&](BIO* b) { return PEM_write_bio_X509(b, cert.get()); }));
    files.created = true;
    return files;
}
