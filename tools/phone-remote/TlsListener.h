// The page server's listening socket and its TLS context: a non-blocking
// IPv4 socket bound to the given address and port, and a TLS 1.2+ server
// context holding the certificate and its key. Both are freed with it.
#pragma once

#include <string>

typedef struct ssl_ctx_st SSL_CTX;

class TlsListener {
public:
    // Throws std::runtime_error when the certificate and key cannot be
    // loaded, the address does not resolve, or the port cannot be bound.
    TlsListener(const std::string& bindAddress, int port, const std::string& certificateFile,
                const std::string& privateKeyFile, int backlog);
    ~TlsListener();
    TlsListener(const TlsListener&) = delete;
    TlsListener& operator=(const TlsListener&) = delete;

    int fd() const { return fd_; }
    // The port bound (the kernel's choice when 0 was asked for).
    int port() const { return port_; }
    SSL_CTX* context() const { return context_; }

private:
    SSL_CTX* context_ = nullptr;
    int fd_ = -1;
    int port_ = 0;
};
