// Each call clears OpenSSL's error queue first: a stale error left by an
// earlier call on this thread would make SSL_get_error misreport this one.
#include "TlsStream.h"

#include <sys/socket.h>  // Required for: shutdown
#include <unistd.h>      // Required for: close

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <climits>

void TlsStream::SslFree::operator()(SSL* s) const { SSL_free(s); }

TlsStream::TlsStream(int fd) : fd_(fd) {}

TlsStream::~TlsStream() { close(); }

bool TlsStream::begin(SSL_CTX* context) {
    ssl_.reset(SSL_new(context));
    if (!ssl_ || SSL_set_fd(ssl_.get(), fd_) != 1) {
        return false;
    }
    SSL_set_accept_state(ssl_.get());
    return true;
}

TlsStream::Progress TlsStream::wouldBlock(int result) {
    const int error = SSL_get_error(ssl_.get(), result);
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
        wantsWrite_ = wantsWrite_ || error == SSL_ERROR_WANT_WRITE;
        return Progress::kLater;
    }
    return Progress::kBroken;
}

TlsStream::Progress TlsStream::handshake() {
    ERR_clear_error();
    const int r = SSL_accept(ssl_.get());
    return r == 1 ? Progress::kDone : wouldBlock(r);
}

TlsStream::Progress TlsStream::read(char* buffer, std::size_t size, std::size_t& got) {
    ERR_clear_error();
    const int n = SSL_read(ssl_.get(), buffer, static_cast<int>(std::min<std::size_t>(size, INT_MAX)));
    if (n > 0) {
        got = static_cast<std::size_t>(n);
        return Progress::kDone;
    }
    return wouldBlock(n);
}

long TlsStream::write(std::string_view bytes) {
    ERR_clear_error();
    const int n = SSL_write(ssl_.get(), bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX)));
    if (n > 0) {
        return n;
    }
    return wouldBlock(n) == Progress::kLater ? 0 : -1;
}

void TlsStream::finishSending() {
    SSL_shutdown(ssl_.get());
    shutdown(fd_, SHUT_WR);
}

void TlsStream::close() {
    ssl_.reset();
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}
