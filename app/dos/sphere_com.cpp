// SPHERE.COM: the intro on the real machine; it ends through DOS by itself.
#include "sphereintro/entry.h"

// Called by the start stub (crt0.cpp), which the optimiser cannot see.
extern "C" [[gnu::used]] int DosMain() { IntroMain(); }
