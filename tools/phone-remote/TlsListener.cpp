// The TLS settings are the server's whole cryptographic policy: TLS 1.2 or
// later, the server's cipher preference, strong ciphers only and no
// renegotiation.
#include "TlsListener.h"

#include <arpa/inet.h>   // Required for: htons, ntohs, htonl
#include <netinet/in.h>  // Required for: sockaddr_in
#include <sys/socket.h>  // Required for: socket, bind, listen
#include <unistd.h>      // Required for: close

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "Ipv4Host.h"

TlsListener::TlsListener(const std::string& bindAddress, int port, const std::string& certificateFile,
                         const std::string& privateKeyFile, int backlog) {
    auto fail = [&](const std::string& what) {
        // The destructor does not run for a constructor that throws.
        if (context_ != nullptr) {
            SSL_CTX_free(context_);
        }
        if (fd_ >= 0) {
            ::close(fd_);
        }
        throw std::runtime_error(what);
    };
    context_ = SSL_CTX_new(TLS_server_method());
    if (context_ == nullptr) {
        fail("no TLS context");
    }
    SSL_CTX_set_min_proto_version(context_, TLS1_2_VERSION);
    // Renegotiation would let a peer make the server redo handshakes at will.
    SSL_CTX_set_options(context_, SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE);
    SSL_CTX_set_mode(context_, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    if (SSL_CTX_set_cipher_list(context_, "HIGH:!aNULL:!MD5") != 1 ||
        SSL_CTX_use_certificate_file(context_, certificateFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(context_, privateKeyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(context_) != 1) {
        ERR_clear_error();
        fail("cannot load the certificate " + certificateFile + " and its key");
    }

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    try {
        address.sin_addr.s_addr = htonl(static_cast<std::uint32_t>(resolveIpv4Host(bindAddress)));
    } catch (const UnknownHost& e) {
        fail(e.what());
    }
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // SO_REUSEADDR only: SO_REUSEPORT would let a second program of the same
    // user share the port and take half of the phones.
    const int on = 1;
    if (fd_ < 0 || setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd_, backlog) != 0) {
        fail(std::string(std::strerror(errno)));
    }
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
}

TlsListener::~TlsListener() {
    ::close(fd_);
    SSL_CTX_free(context_);
}
