/*
 * Reads a window's real size straight from the X server when built with X11 support; other builds
 * report failure.
 */
#include "engine/app/NativeWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(TW_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#define TW_NATIVE_X11 1
#endif

namespace engine::detail {

bool NativeWindowSize(SDL_Window* window, int& w, int& h) {
#ifdef TW_NATIVE_X11
    SDL_SysWMinfo info;
    // SDL checks this version to know the struct layout the caller was built with, so it must be
    // set before the query.
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a) && a.width > 0 && a.height > 0) {
            w = a.width;
            h = a.height;
            return true;
        }
    }
#else
    (void)window;
    (void)w;
    (void)h;
#endif
    return false;
}

}  // namespace engine::detail
