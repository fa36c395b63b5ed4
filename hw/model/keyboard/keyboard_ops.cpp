// The keyboard port and the keyboard interrupt's mask bit on the modelled PC.
#include "hw/keyboard.h"
#include "hw/model/keyboard/keyboard_controller.h"
#include "hw/model/pic/pic.h"

namespace hw {

uint8_t ReadScanCode() { return hw::model::TheKeyboardController().ReadData(); }

// Read, change one bit, write back: the other interrupt lines keep their masks.
void MaskKeyboardIrq() {
    hw::model::Pic& pic = hw::model::ThePic();
    pic.Out(hw::PicMaskPort, uint8_t(pic.In(hw::PicMaskPort) | hw::KeyboardIrqBit));
}

void UnmaskKeyboardIrq() {
    hw::model::Pic& pic = hw::model::ThePic();
    pic.Out(hw::PicMaskPort, uint8_t(pic.In(hw::PicMaskPort) & ~hw::KeyboardIrqBit));
}

}  // namespace hw
