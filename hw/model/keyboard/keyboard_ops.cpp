// The keyboard port and the keyboard interrupt's mask bit on the modelled PC.
#include "hw/model/keyboard/keyboard_controller.h"
#include "hw/model/pic/pic.h"
#include "hw/keyboard.h"

namespace hw {

uint8_t ReadScanCode() { return host::TheKeyboardController().ReadData(); }

// Read, change one bit, write back: the other interrupt lines keep their masks.
void MaskKeyboardIrq() {
    host::Pic& pic = host::ThePic();
    pic.Out(host::PicMaskPort, uint8_t(pic.In(host::PicMaskPort) | host::KeyboardIrqBit));
}

void UnmaskKeyboardIrq() {
    host::Pic& pic = host::ThePic();
    pic.Out(host::PicMaskPort, uint8_t(pic.In(host::PicMaskPort) & ~host::KeyboardIrqBit));
}

}  // namespace hw
