// A surfaceless EGL display with a compatibility-profile context drawing into
// a pbuffer: the headless window's surface. No X server is touched.
#include "ofEglSurface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>  // Required for: snprintf()

namespace {

// eglGetError reports on the calling thread's latest EGL call and resets the code, so this has to
// run before any further EGL call, cleanup included.
std::string eglErrorText(const char* call) {
    char text[96];
    snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", call, static_cast<unsigned>(eglGetError()));
    return text;
}

}  // namespace

ofEglSurface::~ofEglSurface() { close(); }

// Lets open() leave with one statement from any stage. Callers build the text first, so the EGL
// error code is read before close() makes EGL calls of its own.
bool ofEglSurface::fail(const std::string& what) {
    lastError = what;
    close();
    return false;
}

bool ofEglSurface::open(int width, int height) {
    // Asked without a display, EGL lists the extensions of the library itself. The answer is null
    // where it cannot do that, hence the test before a string is built from it.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (clientExtensions == nullptr ||
        std::string(clientExtensions).find("EGL_MESA_platform_surfaceless") == std::string::npos) {
        return fail("EGL has no surfaceless platform (Mesa's EGL_MESA_platform_surfaceless)");
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        return fail("EGL has no eglGetPlatformDisplayEXT");
    }
    EGLDisplay dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (dpy == EGL_NO_DISPLAY) {
        return fail(eglErrorText("eglGetPlatformDisplayEXT(surfaceless)"));
    }
    display = dpy;
    if (!eglInitialize(dpy, nullptr, nullptr)) {
        // Forgetting the display turns the close() inside fail() into a no-op: nothing was
        // initialized, so there is nothing to terminate.
        display = nullptr;
        return fail(eglErrorText("eglInitialize"));
    }
    // Must come before eglCreateContext, which makes a context for the bound API; EGL's initial
    // binding is OpenGL ES.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        return fail(eglErrorText("eglBindAPI(EGL_OPENGL_API)"));
    }

    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_DEPTH_SIZE,
                                       24,
                                       EGL_NONE};
    EGLConfig chosen = nullptr;
    EGLint found = 0;
    // The call can succeed with no match, so the count is tested as well.
    if (!eglChooseConfig(dpy, configAttributes, &chosen, 1, &found) || found < 1) {
        return fail("EGL offers no pbuffer format with 8-bit RGBA and a depth buffer");
    }
    config = chosen;

    // No version or profile asked for: the default is a compatibility
    // context, which keeps immediate mode, display lists and glBitmap.
    EGLContext ctx = eglCreateContext(dpy, chosen, EGL_NO_CONTEXT, nullptr);
    if (ctx == EGL_NO_CONTEXT) {
        return fail(eglErrorText("eglCreateContext"));
    }
    context = ctx;
    // makePbuffer() only records its error; fail() then also releases the context and display, so
    // a failed open() leaves nothing half built.
    return makePbuffer(width, height) || fail(lastError);
}

// Makes the new pbuffer current before destroying the old one. On either failure the surface
// member still holds the previous pbuffer, and the context with its textures and display lists
// carries over a resize.
bool ofEglSurface::makePbuffer(int width, int height) {
    const EGLint pbufferAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface pbuffer = eglCreatePbufferSurface(display, config, pbufferAttributes);
    if (pbuffer == EGL_NO_SURFACE) {
        char text[64];
        snprintf(text, sizeof text, " for %dx%d", width, height);
        lastError = eglErrorText("eglCreatePbufferSurface") + text;
        return false;
    }
    if (!eglMakeCurrent(display, pbuffer, pbuffer, context)) {
        // Read before eglDestroySurface, which would replace the error code.
        lastError = eglErrorText("eglMakeCurrent");
        eglDestroySurface(display, pbuffer);
        return false;
    }
    if (surface != nullptr) {
        eglDestroySurface(display, surface);
    }
    surface = pbuffer;
    return true;
}

// Unlike open(), a failure here does not close anything: the headless window logs it and goes on
// drawing at its old size.
bool ofEglSurface::resize(int width, int height) {
    if (display == nullptr || context == nullptr) {
        lastError = "no EGL context to resize";
        return false;
    }
    return makePbuffer(width, height);
}

// Releases whatever open() got as far as making, so each handle is tested. The context is unbound
// first, because EGL puts off destroying what is still current; the display goes last, as the
// other calls need it. Clearing the handles makes a second call, such as the destructor's after a
// failed open(), return at once.
void ofEglSurface::close() {
    if (display == nullptr) {
        return;
    }
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface != nullptr) {
        eglDestroySurface(display, surface);
    }
    if (context != nullptr) {
        eglDestroyContext(display, context);
    }
    eglTerminate(display);
    display = nullptr;
    config = nullptr;
    context = nullptr;
    surface = nullptr;
}
