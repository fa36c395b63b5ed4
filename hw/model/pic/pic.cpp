#include "hw/model/pic/pic.h"

namespace hw::model {

Pic& ThePic() {
    static Pic pic;
    return pic;
}

}  // namespace hw::model
