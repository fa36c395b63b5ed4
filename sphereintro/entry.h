// The intro's entry: set-up, the frame loop, tear-down (which ends the program).
#pragma once

[[noreturn]] void IntroMain();
