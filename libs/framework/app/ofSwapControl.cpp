// GLX swap control: the three extensions a driver may offer, looked up by
// name at run time so that a driver without them still runs the program.
#include "ofSwapControl.h"

#include <GL/glx.h>

#include <cstring>  // Required for: std::strlen(), std::strstr()

namespace {

bool offers(const char* extensions, const char* name) {
    if (extensions == nullptr) {
        return false;
    }
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at != nullptr; at = std::strstr(at + length, name)) {
        const bool wholeWord = (at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0');
        if (wholeWord) {
            return true;
        }
    }
    return false;
}

template <typename Function>
Function lookUp(const char* name) {
    return reinterpret_cast<Function>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

}  // namespace

bool ofRequestSwapInterval(int interval) {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || drawable == 0) {
        return false;
    }
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    if (offers(extensions, "GLX_EXT_swap_control")) {
        using SwapIntervalEXT = void (*)(Display*, GLXDrawable, int);
        if (auto swapInterval = lookUp<SwapIntervalEXT>("glXSwapIntervalEXT")) {
            swapInterval(display, drawable, interval);
            return true;
        }
    }
    if (offers(extensions, "GLX_MESA_swap_control")) {
        using SwapIntervalMESA = int (*)(unsigned int);
        if (auto swapInterval = lookUp<SwapIntervalMESA>("glXSwapIntervalMESA")) {
            return swapInterval(static_cast<unsigned int>(interval)) == 0;
        }
    }
    if (interval > 0 && offers(extensions, "GLX_SGI_swap_control")) {
        using SwapIntervalSGI = int (*)(int);
        if (auto swapInterval = lookUp<SwapIntervalSGI>("glXSwapIntervalSGI")) {
            return swapInterval(interval) == 0;
        }
    }
    return false;
}
