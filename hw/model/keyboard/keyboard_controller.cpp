#include "hw/model/keyboard/keyboard_controller.h"

namespace hw::model {

void KeyboardController::Receive(uint8_t scan_code) {
    // One byte sits in the controller's output buffer, the keyboard holds the rest.
    if (waiting_.size() < 1 + KeyboardBufferBytes) waiting_.push_back(scan_code);
}

uint8_t KeyboardController::ReadData() {
    if (!waiting_.empty()) {
        last_read_ = waiting_.front();
        waiting_.pop_front();
    }
    return last_read_;
}

KeyboardController& TheKeyboardController() {
    static KeyboardController controller;
    return controller;
}

}  // namespace hw::model
