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
