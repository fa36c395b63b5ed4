// SDL2, loaded the first time a window or the sound device is opened. A run that
// needs neither (headless, the terminal, recordings) never maps it nor the fifty
// libraries it brings along (X11, Wayland, PulseAudio and its codecs): loading and
// relocating those before main would cost every start about 5 ms, a sixth of a
// whole headless run of the intro.
//
// Use:
//     if (base::Status loaded = front::LoadSdl(); !loaded) { ... }
//     front::Sdl().InitSubSystem(SDL_INIT_VIDEO);
#pragma once

#include <SDL.h>

#include <string>

#include "base/status.h"

struct SDL_SysWMinfo;

namespace front {

// The SDL functions the window and the sound device call, without their SDL_
// prefix (SDL_BlitSurface is a macro for SDL_UpperBlit).
// clang-format off
#define HOST_SDL_FUNCTIONS(F)                                                                                \
    F(CloseAudioDevice) F(CreateRGBSurfaceWithFormat) F(CreateWindow) F(DestroyWindow) F(FillRect)           \
    F(FreeSurface) F(GetAudioDeviceStatus) F(GetDefaultAudioInfo) F(GetDisplayBounds)                        \
    F(GetDisplayUsableBounds) F(GetError) F(GetWindowDisplayIndex) F(GetWindowPosition) F(GetWindowSize)     \
    F(GetWindowSurface) F(InitSubSystem) F(LockAudioDevice) F(LockSurface) F(MapRGB) F(OpenAudioDevice)      \
    F(PauseAudioDevice) F(PollEvent) F(QuitSubSystem) F(RaiseWindow) F(SetHint) F(SetWindowFullscreen)       \
    F(SetWindowPosition) F(SetWindowSize) F(SetWindowTitle) F(ShowCursor) F(ShowWindow) F(UnionRect)         \
    F(UnlockAudioDevice) F(UnlockSurface) F(UpdateWindowSurfaceRects) F(UpperBlit) F(WaitEventTimeout)       \
    F(CreateWindowFrom)  /* a window another program made (foreign_window.h) */
// clang-format on

struct SdlLibrary {
#define HOST_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
    HOST_SDL_FUNCTIONS(HOST_SDL_POINTER)
#undef HOST_SDL_POINTER
    // Declared in SDL_syswm.h, which brings Xlib's macros (Status, None) along.
    SDL_bool (*GetWindowWMInfo)(SDL_Window* window, SDL_SysWMinfo* info) = nullptr;
};

// Loads the library on the first call; a failure where it is not installed or
// lacks a function.
base::Status LoadSdl();

// The loaded library's functions: only after LoadSdl has returned true.
const SdlLibrary& Sdl();

}  // namespace front
