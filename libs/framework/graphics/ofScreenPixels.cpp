// Read-back of the frame being drawn, and its PNG.
#include "ofScreenPixels.h"

#include <GL/gl.h>

#include <cstring>  // Required for: memcpy()

#include "ofAppRunner.h"
#include "ofPrimitives.h"
#include "ofPngWriter.h"
#include "ofUtils.h"

namespace {
std::string lastSaveError;
}  // namespace

bool ofReadScreenPixels(std::vector<unsigned char>& rgba, int& width, int& height) {
    const int scale = ofGetPixelScale();
    width = ofGetWidth() * scale;
    height = ofGetHeight() * scale;
    if (width <= 0 || height <= 0) {
        rgba.clear();
        return false;
    }
    // The picture includes the shapes still waiting to be drawn.
    ofFlushDrawing();
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> bottomUp(rowBytes * static_cast<size_t>(height));

    // Read the buffer the frame draws into (the back buffer of a double-
    // buffered window), leaving the caller's read buffer and pack state.
    glPushAttrib(GL_PIXEL_MODE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    GLint drawBuffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glReadBuffer(static_cast<GLenum>(drawBuffer));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_SWAP_BYTES, 0);
    glPixelStorei(GL_PACK_LSB_FIRST, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glPopClientAttrib();
    glPopAttrib();

    // The GL's rows start at the bottom; pictures and files at the top.
    rgba.resize(bottomUp.size());
    for (int row = 0; row < height; ++row) {
        memcpy(rgba.data() + static_cast<size_t>(row) * rowBytes,
               bottomUp.data() + static_cast<size_t>(height - 1 - row) * rowBytes, rowBytes);
    }
    return true;
}

bool ofSaveScreen(const std::string& path) {
    std::vector<unsigned char> rgba;
    int width = 0;
    int height = 0;
    if (!ofReadScreenPixels(rgba, width, height)) {
        lastSaveError = "no picture to save: the window has no size";
    } else {
        lastSaveError = ofWritePng(path, rgba.data(), width, height);
    }
    if (!lastSaveError.empty()) {
        ofLog(OF_LOG_ERROR, "%s not saved: %s", path.c_str(), lastSaveError.c_str());
        return false;
    }
    return true;
}

const std::string& ofSaveScreenError() { return lastSaveError; }
