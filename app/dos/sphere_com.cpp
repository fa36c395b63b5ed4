// SPHERE.COM: the intro on the real machine; it ends through DOS by itself.
#include "sphereintro/entry.h"

extern "C" int DosMain() { IntroMain(); }
