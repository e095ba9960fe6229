// The pairing token, the kept token and the certificate's files: what a
// stranger must not get.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <set>
#include <sstream>

#include <openssl/pem.h>
#include <openssl/x509.h>

#include "PairingToken.h"
#include "PhoneRemoteTestHelpers.h"
#include "PrivateFile.h"
#include "SelfSignedCertificate.h"

namespace {

unsigned modeOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777u;
}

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
        EXPECT_EQ(t.find_first_not_of("0123456789abcdef"), std::string::npos) << t;
        seen.insert(t);
    }
    EXPECT_EQ(seen.size(), 50u);
}

TEST(PairingToken, MatchesOnlyTheWholeToken) {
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
    for (const auto& c : cases) EXPECT_EQ(tokenMatches(token, c.presented), c.matches) << '"' << c.presented << '"';
    EXPECT_FALSE(tokenMatches("", "")) << "no token configured must not let an empty one in";
}

TEST(PairingToken, KeptTokenIsPrivateAndReused) {
    ScratchFolder folder;
    const std::string path = folder.path() + "/token";
    const std::string first = keptPairingToken(path);
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(keptPairingToken(path), first);
    // A damaged file is replaced, not trusted.
    writePrivateFile(path, "short\n");
    const std::string replaced = keptPairingToken(path);
    EXPECT_EQ(replaced.size(), kTokenHexDigits);
    EXPECT_NE(replaced, first);
}

TEST(PrivateFiles, ConfigFolderIsMadeOwnerOnly) {
    ScratchFolder folder;
    const std::string base = folder.path() + "/deeper/config";
    setenv("XDG_CONFIG_HOME", base.c_str(), 1);
    const std::string dir = phoneRemoteConfigDir();
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(dir, base + "/particles-phone-remote");
    EXPECT_EQ(modeOf(dir), 0700u);
    chmod(dir.c_str(), 0755);
    setenv("XDG_CONFIG_HOME", base.c_str(), 1);
    phoneRemoteConfigDir();
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(modeOf(dir), 0700u) << "a loosened folder is tightened again";
}

TEST(SelfSignedCertificate, IsMadeOnceWithAPrivateKeyThatMatches) {
    ScratchFolder folder;
    const CertificateFiles made = ensureSelfSignedCertificate(folder.path());
    EXPECT_TRUE(made.created);
    EXPECT_EQ(modeOf(made.privateKey), 0600u);

    BIO* certBio = BIO_new_file(made.certificate.c_str(), "r");
    X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    BIO* keyBio = BIO_new_file(made.privateKey.c_str(), "r");
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    ASSERT_NE(cert, nullptr);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(X509_check_private_key(cert, key), 1);
    EXPECT_EQ(X509_verify(cert, key), 1) << "self-signed";
    EXPECT_LT(X509_cmp_current_time(X509_get0_notBefore(cert)), 0);
    EXPECT_GT(X509_cmp_current_time(X509_get0_notAfter(cert)), 0);
    EVP_PKEY_free(key);
    X509_free(cert);
    BIO_free(keyBio);
    BIO_free(certBio);

    const std::string certificateText = contentOf(made.certificate);
    const CertificateFiles again = ensureSelfSignedCertificate(folder.path());
    EXPECT_FALSE(again.created);
    EXPECT_EQ(contentOf(again.certificate), certificateText) << "a phone that accepted it is not asked again";

    writePrivateFile(made.privateKey, "not a key\n");
    const CertificateFiles remade = ensureSelfSignedCertificate(folder.path());
    EXPECT_TRUE(remade.created);
    EXPECT_NE(contentOf(remade.certificate), certificateText);
}
