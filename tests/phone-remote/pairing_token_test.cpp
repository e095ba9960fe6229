// The pairing token, the kept token and the certificate's files: what a
// stranger must not get, and a certificate phones accept.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>

#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "PairingToken.h"
#include "PhoneRemoteTestHelpers.h"
#include "PrivateFile.h"
#include "SelfSignedCertificate.h"

namespace {

// Checks how tokens are made and compared, how private the files are, and whether the certificate
// suits phones, reading results back with stat and OpenSSL and not through the code that wrote
// them. Tests that touch files work in a scratch folder of their own. The certificate tests call
// ensureSelfSignedCertificate several times on one folder: the first call makes a pair, and later
// ones either keep it or replace it and give the reason in `why`. The helpers hold OpenSSL objects
// in unique_ptrs, with the matching free function as part of the type.
template <typename T, void (*Free)(T*)>
struct Deleter {
    // The free function is a template argument, so the deleter stores nothing; unique_ptr does not
    // call it for a null pointer.
    void operator()(T* p) const { Free(p); }
};

// Gives null both when the file cannot be opened and when it holds no readable certificate, so the
// caller has to check before using it.
std::unique_ptr<X509, Deleter<X509, X509_free>> readCertificate(const std::string& path) {
    std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>> bio(BIO_new_file(path.c_str(), "r"));
    return std::unique_ptr<X509, Deleter<X509, X509_free>>(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)
                                                               : nullptr);
}

std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>> readKey(const std::string& path) {
    std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>> bio(BIO_new_file(path.c_str(), "r"));
    // The reader needs a valid BIO, so a file that would not open gives null here without calling
    // it.
    return std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>(
        bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

unsigned modeOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        // No mode that the tests expect is 0, so a missing file fails the comparison and needs no
        // check of its own.
        return 0;
    }
    // Drops the file type bits, which would otherwise make a regular file's mode differ from 0600.
    return st.st_mode & 0777u;
}

// A file that cannot be read gives an empty string, not an error.
std::string contentOf(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(PairingToken, IsFreshHexEveryTime) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string t = makePairingToken();
        ASSERT_EQ(t.size(), kTokenHexDigits);
        // Only lower-case digits pass, in line with the matching test below, where the same token
        // in capitals is refused.
        EXPECT_EQ(t.find_first_not_of("0123456789abcdef"), std::string::npos) << t;
        seen.insert(t);
    }
    // A set keeps one copy of equal tokens, so a single repeat would bring the size below 50.
    EXPECT_EQ(seen.size(), 50u);
}

TEST(PairingToken, MatchesOnlyTheWholeToken) {
    // Of the wrong guesses, some have the right length and differ in the first digit, the last
    // digit or the case; others are one digit short, one too long or empty. The row of zero bytes
    // has the right length too, so only its content can refuse it.
    const std::string token = "3f9c0123456789abcdef0123456789ab";
    const struct {
        std::string presented;
        bool matches;
    } cases[] = {
        {token, true},
        {"4f9c0123456789abcdef0123456789ab", false},  // first digit
        {"3f9c0123456789abcdef0123456789aa", false},  // last digit
        {"3F9C0123456789ABCDEF0123456789AB", false},  // case
        {token.substr(0, 31), false},
        {token + "0", false},
        {"", false},
        {std::string(token.size(), '\0'), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tokenMatches(token, c.presented), c.matches) << '"' << c.presented << '"';
    }
    EXPECT_FALSE(tokenMatches("", "")) << "no token configured must not let an empty one in";
}

TEST(PairingToken, KeptTokenIsPrivateAndReused) {
    ScratchFolder folder;
    const std::string path = folder.path() + "/token";
    // The first call finds no file and writes one; the next call has to return the same token, or
    // a phone paired earlier would be locked out after a restart.
    const std::string first = keptPairingToken(path);
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(keptPairingToken(path), first);
    // A damaged file is replaced, not trusted.
    writePrivateFile(path, "short\n");
    const std::string replaced = keptPairingToken(path);
    // The damaged file held five characters, so the right length shows that a whole new token was
    // made from scratch.
    EXPECT_EQ(replaced.size(), kTokenHexDigits);
    EXPECT_NE(replaced, first);
}

TEST(PrivateFiles, ConfigFolderIsMadeOwnerOnly) {
    ScratchFolder folder;
    // Neither part of this path exists yet, so the parent folders have to be made as well.
    const std::string base = folder.path() + "/deeper/config";
    setenv("XDG_CONFIG_HOME", base.c_str(), 1);
    const std::string dir = phoneRemoteConfigDir();
    // Unset before the checks, so the variable does not reach other tests in this process.
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(dir, base + "/particles-phone-remote");
    EXPECT_EQ(modeOf(dir), 0700u);
    chmod(dir.c_str(), 0755);
    setenv("XDG_CONFIG_HOME", base.c_str(), 1);
    // The returned path is not needed: the call is made for its effect on the folder that is
    // already there.
    phoneRemoteConfigDir();
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(modeOf(dir), 0700u) << "a loosened folder is tightened again";
}

TEST(SelfSignedCertificate, HasWhatPhonesRequireAndIsKept) {
    ScratchFolder folder;
    const CertificateNames names{{"192.168.1.20"}, {"studio-pc"}};
    const CertificateFiles made = ensureSelfSignedCertificate(folder.path(), names);
    EXPECT_TRUE(made.created);
    EXPECT_EQ(made.why, "none was there");
    EXPECT_EQ(modeOf(made.privateKey), 0600u);

    const auto cert = readCertificate(made.certificate);
    const auto key = readKey(made.privateKey);
    ASSERT_TRUE(cert && key);
    EXPECT_EQ(X509_check_private_key(cert.get(), key.get()), 1);
    // The signature is checked with the certificate's own key, which is what makes it self-signed.
    EXPECT_EQ(X509_verify(cert.get(), key.get()), 1) << "self-signed";
    EXPECT_EQ(X509_check_ip_asc(cert.get(), "192.168.1.20", 0), 1) << "subjectAltName lacks the address";
    // The flag stops OpenSSL from falling back to the subject's common name, so the name has to be
    // in subjectAltName.
    EXPECT_EQ(X509_check_host(cert.get(), "studio-pc", 0, X509_CHECK_FLAG_NEVER_CHECK_SUBJECT, nullptr), 1)
        << "subjectAltName lacks the host name";
    // Has to be checked along with the next line: without the extension OpenSSL reports every
    // usage bit as set, and the test for serverAuth would pass on its own.
    EXPECT_NE(X509_get_extension_flags(cert.get()) & EXFLAG_XKUSAGE, 0u) << "no extendedKeyUsage";
    EXPECT_NE(X509_get_extended_key_usage(cert.get()) & XKU_SSL_SERVER, 0u) << "not for serverAuth";
    int days = 0;
    int seconds = 0;
    ASSERT_EQ(ASN1_TIME_diff(&days, &seconds, X509_get0_notBefore(cert.get()), X509_get0_notAfter(cert.get())), 1);
    EXPECT_LE(days, 825) << "longer than phones accept";
    // A pair is replaced once it has less than 30 days left, so a short validity would bring a new
    // certificate, and a new question on each phone, far too often.
    EXPECT_GT(days, 60) << "renewed at nearly every start";
    // Negative means the start lies in the past; a certificate that begins in the future is not
    // yet valid for a phone.
    EXPECT_LE(X509_cmp_current_time(X509_get0_notBefore(cert.get())), 0);

    const std::string certificateText = contentOf(made.certificate);
    // Same folder and same names, so nothing should be written; the text is compared because a
    // remade certificate would differ even with equal names.
    const CertificateFiles again = ensureSelfSignedCertificate(folder.path(), names);
    EXPECT_FALSE(again.created) << again.why;
    EXPECT_EQ(contentOf(again.certificate), certificateText) << "a phone that accepted it is not asked again";
}

TEST(SelfSignedCertificate, APairThatWillNotDoIsReplacedAndSaysWhy) {
    const CertificateNames names{{"192.168.1.20"}, {"studio-pc"}};
    const struct {
        const char* what;
        // Run on a folder that holds a good pair. Each case breaks one thing, so that `why` can
        // name only that: 29 days is just under the limit of 30, and 3650 is far above the 825
        // checked in the test above. The last two leave the files alone and change the wanted
        // names.
        std::function<void(const std::string& folder)> spoil;
        CertificateNames wanted;
        const char* why;
    } cases[] = {
        {"unreadable key", [](const std::string& f) { writePrivateFile(f + "/key.pem", "not a key\n"); }, names,
         "the certificate or its key could not be read"},
        {"half-written certificate",
         [](const std::string& f) { writePrivateFile(f + "/cert.pem", contentOf(f + "/cert.pem").substr(0, 200)); },
         names, "the certificate or its key could not be read"},
        {"key of another pair",
         [](const std::string& f) {
             // The other pair is sound in itself, so its key can be read and only the match with
             // the certificate fails.
             ScratchFolder other;
             writeSelfSignedCertificate(other.path(), {{"192.168.1.20"}, {}}, kCertificateValidityDays);
             writePrivateFile(f + "/key.pem", contentOf(other.path() + "/key.pem"));
         },
         names, "the key does not match the certificate"},
        {"expiring", [&](const std::string& f) { writeSelfSignedCertificate(f, names, 29); }, names,
         "it expires within 30 days"},
        {"ten years", [&](const std::string& f) { writeSelfSignedCertificate(f, names, 3650); }, names,
         "it is valid for longer than phones accept"},
        {"the network changed", [](const std::string&) {}, {{"10.0.0.9"}, {"studio-pc"}}, "it does not name 10.0.0.9"},
        {"the host renamed", [](const std::string&) {}, {{"192.168.1.20"}, {"stage-pc"}}, "it does not name stage-pc"},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        ensureSelfSignedCertificate(folder.path(), names);
        c.spoil(folder.path());
        const CertificateFiles replaced = ensureSelfSignedCertificate(folder.path(), c.wanted);
        EXPECT_TRUE(replaced.created) << c.what;
        EXPECT_EQ(replaced.why, c.why) << c.what;
        // A second call has to keep the replacement. If it failed the same check again, every
        // start would make another certificate.
        const CertificateFiles after = ensureSelfSignedCertificate(folder.path(), c.wanted);
        EXPECT_FALSE(after.created) << c.what << ": the new pair will not do either: " << after.why;
    }
}

TEST(SelfSignedCertificate, NamesOnlyHostNamesThatAreDnsNames) {
    EXPECT_EQ(certificateNamesFor("10.0.0.2", "studio-pc.local").hostNames,
              std::vector<std::string>{"studio-pc.local"});
    // Respectively empty, starting with a hyphen, with a space, with a letter outside ASCII and
    // with an underscore. Such a name is left out, and the call still succeeds.
    for (const char* bad : {"", "-x", "two words", "caf\xc3\xa9", "a_b"}) {
        EXPECT_TRUE(certificateNamesFor("10.0.0.2", bad).hostNames.empty()) << bad;
    }
}
