// The movie library's shutdown hook; nothing starts the library on this platform.
#include "ofQtUtils.h"

namespace {
// Set by whatever starts the movie library; no movie backend exists here.
bool bQuicktimeInitialized = false;
}  // namespace

void closeQuicktime() {
    if (bQuicktimeInitialized) {
        bQuicktimeInitialized = false;
    }
}
