// One GL texture per object: uploads with the caller's pixel-store state
// saved and put back, and a rectangle drawn from one small vertex array.
#include "ofTexture.h"
#include "ofPrimitives.h"  // Required for: ofFlushDrawing()

#include <GL/gl.h>

#include <utility>  // Required for: std::swap()

ofTexture::~ofTexture() { clear(); }

ofTexture::ofTexture(ofTexture&& other) noexcept
    : id(other.id), width(other.width), height(other.height), format(other.format), filter(other.filter) {
    other.id = 0;
    other.width = 0;
    other.height = 0;
}

ofTexture& ofTexture::operator=(ofTexture&& other) noexcept {
    if (this != &other) {
        clear();
        std::swap(id, other.id);
        std::swap(width, other.width);
        std::swap(height, other.height);
        std::swap(format, other.format);
        std::swap(filter, other.filter);
    }
    return *this;
}

bool ofTexture::loadData(const ofPixels& pixels) {
    return upload(pixels.getData(), pixels.getWidth(), pixels.getHeight(), GL_RGBA);
}

bool ofTexture::loadCoverage(const unsigned char* coverage, int w, int h) { return upload(coverage, w, h, GL_ALPHA); }

bool ofTexture::upload(const void* data, int w, int h, int pixelFormat) {
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    if (data == nullptr || w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        clear();
        return false;
    }
    const bool sameShape = id != 0 && w == width && h == height && pixelFormat == format;
    if (id == 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        id = name;
        filter = 0;
    }
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed whatever their width; the caller's unpack
    // state is put back after.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, 0);
    if (sameShape) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, static_cast<GLenum>(pixelFormat), GL_UNSIGNED_BYTE, data);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, pixelFormat == GL_ALPHA ? GL_ALPHA8 : GL_RGBA8, w, h, 0,
                     static_cast<GLenum>(pixelFormat), GL_UNSIGNED_BYTE, data);
    }
    glPopClientAttrib();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    width = w;
    height = h;
    format = pixelFormat;
    return true;
}

void ofTexture::clear() {
    if (id != 0) {
        const GLuint name = id;
        glDeleteTextures(1, &name);
    }
    id = 0;
    width = 0;
    height = 0;
}

void ofTexture::draw(float x, float y) const { draw(x, y, static_cast<float>(width), static_cast<float>(height)); }

void ofTexture::draw(float x, float y, float w, float h) const {
    if (id == 0) {
        return;
    }
    // Shapes waiting in the batch were called first, so they go under.
    ofFlushDrawing();
    // Corners clockwise from the top left; texture row 0 is the picture's top.
    const GLfloat corners[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
    static const GLfloat texCoords[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    bind(w != static_cast<float>(width) || h != static_cast<float>(height));
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    unbind();
}

void ofTexture::bind(bool smooth) const {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, id);
    // At its own size each pixel centre falls on a texel centre: nearest
    // gives the texel's exact bytes, where linear could mix in a neighbour's.
    const GLint wanted = smooth ? GL_LINEAR : GL_NEAREST;
    if (filter != wanted) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, wanted);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, wanted);
        filter = wanted;
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void ofTexture::unbind() const {
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}
