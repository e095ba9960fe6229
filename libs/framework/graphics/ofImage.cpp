// The image library's shutdown hook: releases the library if something started it.
#include "ofImage.h"

namespace {
// Set by whatever starts the image library; no image backend exists here.
bool bFreeImageInited = false;
}  // namespace

void ofCloseFreeImage() {
    if (bFreeImageInited) {
        bFreeImageInited = false;
    }
}
