// TITLE.COM: the title card on the real machine; it ends through DOS by itself.
#include "titlecard/entry.h"

extern "C" int DosMain() { TitleCardMain(); }
