// TITLE.COM: the title card on the real machine; it ends through DOS by itself.
#include "titlecard/entry.h"

// Called by the start stub (crt0.cpp), which the optimiser cannot see.
extern "C" [[gnu::used]] int DosMain() { TitleCardMain(); }
