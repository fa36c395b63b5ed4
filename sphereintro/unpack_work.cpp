// The unpacker's work area. It lives in memory that is not set when the program
// is loaded; InitDictionary sets everything that is read before it is written.
#include "sphereintro/unpack_work.h"

UnpackWork UnpackWorkArea;
