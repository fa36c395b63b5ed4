// The unpacker's work area. It lives in memory that is not set when the program
// is loaded; InitDictionary sets everything that is read before it is written.
// It is defined apart from the decoder, which then reaches it through a loaded
// address: building position-independent 16-bit code, the compiler would
// otherwise put the area's offset into a 2-byte field that cannot hold it.
#include "sphereintro/unpack_work.h"

UnpackWork UnpackWorkArea;
