/*
 * Reads the window's size from the X server and hooks Xlib's I/O error handler, using SDL only to
 * get at the display and window handles; built without X11, the size query reports failure and the
 * watch calls do nothing.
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
    // SDL_GetWindowWMInfo checks this version before it fills the struct, so it has to be set
    // first.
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

#ifdef TW_NATIVE_X11
namespace {
void (*gOnLost)() = nullptr;
int (*gPreviousIOHandler)(Display*) = nullptr;
bool gWatching = false;
int onIOError(Display*) {
    if (gOnLost) gOnLost();
    return 0;
}
}  // namespace
#endif

void WatchDisplayLost(SDL_Window* window, void (*onLost)()) {
#ifdef TW_NATIVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    gOnLost = onLost;
    // Only the first call saves the old handler: saving again would record onIOError as its own
    // predecessor, and unwatching would then leave it installed.
    if (!gWatching) gPreviousIOHandler = XSetIOErrorHandler(onIOError);
    gWatching = true;
#else
    (void)window;
    (void)onLost;
#endif
}

void UnwatchDisplayLost() {
#ifdef TW_NATIVE_X11
    if (gWatching) XSetIOErrorHandler(gPreviousIOHandler);
    gWatching = false;
    gOnLost = nullptr;
    gPreviousIOHandler = nullptr;
#endif
}

}  // namespace engine::detail
