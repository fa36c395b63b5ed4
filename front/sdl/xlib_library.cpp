#include <dlfcn.h>

#include <type_traits>

#include "front/sdl/xlib_library.h"

namespace front {

namespace {

XlibLibrary library;

bool Load() {
    void* handle = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
    bool complete = true;
    auto take = [handle, &complete](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
        complete = complete && function != nullptr;
    };
    take(library.BlackPixelOf, "XBlackPixel");
    take(library.ClearWindow, "XClearWindow");
    take(library.CloseDisplay, "XCloseDisplay");
    take(library.RootOf, "XDefaultRootWindow");
    take(library.DefaultScreenOf, "XDefaultScreen");
    take(library.Flush, "XFlush");
    take(library.Free, "XFree");
    take(library.GetWindowAttributes, "XGetWindowAttributes");
    take(library.GetWindowProperty, "XGetWindowProperty");
    take(library.InternAtom, "XInternAtom");
    take(library.OpenDisplay, "XOpenDisplay");
    take(library.SelectInput, "XSelectInput");
    take(library.SetErrorHandler, "XSetErrorHandler");
    take(library.SetIOErrorHandler, "XSetIOErrorHandler");
    take(library.SetWindowBackground, "XSetWindowBackground");
    take(library.Sync, "XSync");
    const bool needed = complete;
    take(library.SetIOErrorExitHandler, "XSetIOErrorExitHandler");
    return needed;
}

}  // namespace

bool LoadXlib() {
    static const bool loaded = Load();
    return loaded;
}

const XlibLibrary& Xlib() { return library; }

}  // namespace front
