// One accepted connection's socket and its TLS session on the server's
// side, never blocking: each call does what the socket allows at once and
// says whether to come back when it is readable or writable, or that the
// connection broke.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

class TlsStream {
public:
    enum class Progress {
        kDone,    // the call did all it could
        kLater,   // come back when the socket is ready (wantsWrite() says which way)
        kBroken,  // the peer closed, spoke no TLS we know, or the connection broke
    };

    // Takes `fd`, a connected non-blocking socket, and closes it.
    explicit TlsStream(int fd);
    ~TlsStream();
    TlsStream(const TlsStream&) = delete;
    TlsStream& operator=(const TlsStream&) = delete;

    // -1 once closed.
    int fd() const { return fd_; }
    // OpenSSL needs the socket writable to go on.
    bool wantsWrite() const { return wantsWrite_; }
    // Forgets what the last call wanted, before the next turn's calls.
    void clearWants() { wantsWrite_ = false; }

    // Sets up the server's side of a TLS session. False when OpenSSL cannot.
    bool begin(SSL_CTX* context);
    // The handshake's next steps: kDone once it is over.
    Progress handshake();
    // Up to `size` bytes; `got` is how many came (kDone only).
    Progress read(char* buffer, std::size_t size, std::size_t& got);
    // Bytes of `bytes` the socket took (0 when it takes none now), -1 when
    // the connection broke.
    long write(std::string_view bytes);
    // The answer is complete: a TLS close notify and the end of our side of
    // the TCP stream; what the peer still sends can be read and dropped.
    void finishSending();
    // Frees the session and closes the socket. Safe to call twice.
    void close();

private:
    struct SslFree {
        void operator()(SSL* s) const;
    };
    // kLater for the errors that ask to come back, recording which way.
    Progress wouldBlock(int result);

    int fd_;
    std::unique_ptr<SSL, SslFree> ssl_;
    bool wantsWrite_ = false;
};
