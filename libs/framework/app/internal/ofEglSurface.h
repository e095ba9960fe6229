// A GL context with no display: Mesa's EGL on its surfaceless platform, a
// compatibility-profile context (the framework draws in immediate mode) and
// a pbuffer to draw into. The pbuffer's format is the GLUT window's visual
// (8 bits each of red, green, blue and alpha, and depth): llvmpipe then
// blends to the same bytes as in the window, which a format without alpha,
// or a framebuffer object, does not.
#pragma once

#include <string>

class ofEglSurface {
public:
    ofEglSurface() = default;
    ~ofEglSurface();
    ofEglSurface(const ofEglSurface&) = delete;
    ofEglSurface& operator=(const ofEglSurface&) = delete;

    // Opens the display, the context and a width x height pbuffer, and makes
    // them current. False with a message in error() if EGL has no surfaceless
    // platform, no such format or no such size.
    bool open(int width, int height);

    // A new pbuffer of the given size in place of the old one, current.
    bool resize(int width, int height);

    const std::string& error() const { return lastError; }

private:
    bool makePbuffer(int width, int height);
    bool fail(const std::string& what);
    void close();

    void* display = nullptr;  // EGLDisplay
    void* config = nullptr;   // EGLConfig
    void* context = nullptr;  // EGLContext
    void* surface = nullptr;  // EGLSurface
    std::string lastError;
};
