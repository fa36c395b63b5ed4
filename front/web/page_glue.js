// The calls of front/web/page_calls.h and hw/web/card_calls.h: the program's side of the page. Each hands
// its data to the page object (front/web/page.js) that created this instance as
// Module.page; the two waits suspend the program (Asyncify) until the page wakes it.
mergeInto(LibraryManager.library, {
  page_wait_until__deps: ['$Asyncify'],
  page_wait_until: function (due_ms) {
    return Asyncify.handleSleep(function (wakeUp) { Module.page.waitUntil(due_ms).then(function () { wakeUp(); }); });
  },

  page_yield__deps: ['$Asyncify'],
  page_yield: function () {
    return Asyncify.handleSleep(function (wakeUp) { Module.page.yieldTurn().then(function () { wakeUp(); }); });
  },

  page_present: function (frame, rgba, width, height) {
    Module.page.present(frame, HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
  },

  page_take_key: function () {
    return Module.page.takeKey();
  },

  page_deliver_dump: function (frame, bytes, length) {
    Module.page.deliverDump(frame, HEAPU8.slice(bytes, bytes + length));
  },

  page_end: function (exit_text, last_frame, by_itself, text_on_screen) {
    Module.page.end(UTF8ToString(exit_text), last_frame, by_itself !== 0, text_on_screen !== 0);
  },

  page_card_ready: function () {
    return Module.page.cardReady() ? 1 : 0;
  },

  page_card_start: function (module, length) {
    Module.page.cardStart(HEAPU8.slice(module, module + length));
  },

  page_card_stop: function () {
    Module.page.cardStop();
  },
});
