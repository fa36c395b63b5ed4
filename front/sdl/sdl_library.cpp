#include "front/sdl/sdl_library.h"

#include <dlfcn.h>

namespace front {

namespace {

// The run-time name of SDL 2 on every Linux distribution.
constexpr const char* SdlSoname = "libSDL2-2.0.so.0";

SdlLibrary library;

// Empty once loaded, else why it could not be.
std::string Load() {
    void* handle = dlopen(SdlSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return std::string("cannot load SDL2 (") + dlerror() + ")";
    std::string missing;
#define HOST_SDL_RESOLVE(name)                                                            \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, "SDL_" #name)); \
    if (!library.name && missing.empty()) missing = "SDL_" #name;
    HOST_SDL_FUNCTIONS(HOST_SDL_RESOLVE)
#undef HOST_SDL_RESOLVE
    if (!missing.empty()) return std::string(SdlSoname) + " has no " + missing + ": SDL 2.24 or later is needed";
    return "";
}

}  // namespace

bool LoadSdl(std::string* error) {
    // Loaded once, by whichever thread asks first; never unloaded.
    static const std::string failure = Load();
    if (!failure.empty()) *error = failure;
    return failure.empty();
}

const SdlLibrary& Sdl() { return library; }

}  // namespace front
