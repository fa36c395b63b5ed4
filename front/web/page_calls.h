// What the page answers to the programs' presenters: the functions of
// front/web/page_glue.js, the one place where C++ and the page's JavaScript meet.
#pragma once

#include <cstdint>

// Frame numbers reach the page as doubles, exact for any run a page sees (up to 2^53 frames).

extern "C" {

// Lets the browser run until the first animation frame at or after `due_ms`
// (performance.now() time); the program sleeps meanwhile (Asyncify).
void page_wait_until(double due_ms);
// Lets the browser run its pending tasks once, then goes on.
void page_yield();

// Puts the picture of display frame `frame`, `width` x `height` RGBA pixels, on the page's canvas.
void page_present(double frame, const uint8_t* rgba, int width, int height);
// The next key the page has seen since the last call, packed as
// scan code | extended << 8 | pressed << 9 | character << 16; -1 when none waits.
int page_take_key();
// A dump of display frame `frame`, for the page's test hook.
void page_deliver_dump(double frame, const uint8_t* bytes, uint32_t length);
// The run has ended after display frame `last_frame`: the page shows `exit_text`
// (what DOS printed) and a button to run again; `text_on_screen`: the canvas shows
// the text screen, DOS's text on it, so the page need not say it again.
void page_end(const char* exit_text, double last_frame, int by_itself, int text_on_screen);
}
