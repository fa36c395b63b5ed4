// The title card's entry: start-up, the showing loop, the exit (which ends the program).
#pragma once

[[noreturn]] void TitleCardMain();
