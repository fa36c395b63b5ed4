// The FM card in the browser's audio thread (the title card's extern-pre-js; the
// page loads this function's text as the worklet's module). It runs a second
// instance of the program's own WebAssembly, driven only through the web_card_*
// calls of front/web/worklet_card.cpp: the song arrives as a message, and every
// render quantum asks the card for its next samples, so the timer ticks fall on
// the card's sample clock exactly as in the host's card.
function cardWorkletMain() {
  // The program's imports are the page's, and the card's calls reach none of them
  // but the C library's copy of large blocks.
  let memory = null;
  const runtime = {
    emscripten_memcpy_big: (to, from, count) => {
      new Uint8Array(memory.buffer).copyWithin(to, from, from + count);
    },
  };
  const imports = new Proxy({}, { get: () => new Proxy(runtime, { get: (own, name) => own[name] || (() => 0) }) });

  class FmCardProcessor extends AudioWorkletProcessor {
    constructor() {
      super();
      this.card = null;
      this.kept = null;  // samples kept for the test hook since the song started
      this.keptCount = 0;
      this.logTicks = 0;
      this.port.onmessage = (event) => this.receive(event.data);
    }

    async receive(message) {
      if (message.type === 'load') {
        const instance = await WebAssembly.instantiate(message.wasm, imports);
        memory = instance.exports.memory;
        instance.exports.__wasm_call_ctors();
        this.card = instance.exports;
        this.port.postMessage({ type: 'ready' });
      } else if (message.type === 'start') {
        const song = message.song;
        const at = this.card.web_card_song(song.length);
        new Uint8Array(this.card.memory.buffer, at, song.length).set(song);
        this.logTicks = message.logTicks;
        if (this.logTicks > 0) this.card.web_card_log_ticks(this.logTicks);
        this.kept = message.keepSamples > 0 ? new Int16Array(message.keepSamples) : null;
        this.keptCount = 0;
        this.card.web_card_start();
      } else if (message.type === 'stop') {
        this.card.web_card_stop();
      }
    }

    process(inputs, outputs) {
      const out = outputs[0][0];
      if (!this.card) return true;
      const at = this.card.web_card_render(out.length);
      const samples = new Int16Array(this.card.memory.buffer, at, out.length);
      for (let i = 0; i < out.length; ++i) out[i] = samples[i] / 32768;
      this.keep(samples);
      if (this.logTicks > 0 && this.card.web_card_song_ticks() > this.logTicks) this.sendLog();
      return true;
    }

    keep(samples) {
      if (!this.kept) return;
      const count = Math.min(samples.length, this.kept.length - this.keptCount);
      this.kept.set(samples.subarray(0, count), this.keptCount);
      this.keptCount += count;
      if (this.keptCount < this.kept.length) return;
      this.port.postMessage({ type: 'samples', samples: this.kept });
      this.kept = null;
    }

    sendLog() {
      const memory = new Uint8Array(this.card.memory.buffer);
      let end = this.card.web_card_log();
      const start = end;
      while (memory[end] !== 0) ++end;
      let text = '';
      for (let i = start; i < end; ++i) text += String.fromCharCode(memory[i]);
      this.port.postMessage({ type: 'log', text });
      this.logTicks = 0;
    }
  }

  registerProcessor('fm-card', FmCardProcessor);
}
