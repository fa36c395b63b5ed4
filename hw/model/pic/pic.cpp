#include "hw/model/pic/pic.h"

namespace host {

Pic& ThePic() {
    static Pic pic;
    return pic;
}

}  // namespace host
