#include "front/sdl/sdl_library.h"

#include <dlfcn.h>

namespace front {

namespace {

// The run-time name of SDL 2 on every Linux distribution.
constexpr const char* SdlSoname = "libSDL2-2.0.so.0";

SdlLibrary library;
void* handle = nullptr;

base::Status Load() {
    handle = dlopen(SdlSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return base::Failure(std::string("cannot load SDL2 (") + dlerror() + ")");
    std::string missing;
#define HOST_SDL_RESOLVE(name)                                                            \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, "SDL_" #name)); \
    if (!library.name && missing.empty()) missing = "SDL_" #name;
    HOST_SDL_FUNCTIONS(HOST_SDL_RESOLVE)
    HOST_SDL_RESOLVE(GetWindowWMInfo)
#undef HOST_SDL_RESOLVE
    if (!missing.empty())
        return base::Failure(std::string(SdlSoname) + " has no " + missing + ": SDL 2.24 or later is needed");
    return {};
}

}  // namespace

base::Status LoadSdl() {
    // Loaded once, by whichever thread asks first; never unloaded.
    static const base::Status loaded = Load();
    return loaded;
}

const SdlLibrary& Sdl() { return library; }

}  // namespace front
