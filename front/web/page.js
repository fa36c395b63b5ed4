// The page around one program (the extern-pre-js of its .js file): the "click to
// start" button, the canvas the frames are drawn on, the pacing of the program
// by the page's animation frames, the keys typed on the page, fullscreen, the
// exit text with a button to run again, and the FM card in an audio worklet for
// a program that plays music. Each run is a fresh instance of the program's
// module (its static state as the program starts), compiled once.
//
// The page's markup (app/web/index.html) gives the elements: #screen holding
// canvas#display, button#start and #end (pre#exit-text, button#again), and
// button#fullscreen. A tap on the screen acts as a key.
//
// window.showHook is the test hook: settings made before the click (paced, ESC or
// key presses at retraces, frames to dump, the card's log and samples to keep),
// and what the run gave back (dumps, exit text, the time from click to the first
// frame, the card's OPL log and samples).
const pageScript = document.currentScript;

// Scan code set 1 by KeyboardEvent.code: [make code, sent after an E0h prefix].
const Set1Keys = (() => {
  const keys = {};
  const rows = [[0x10, 'QWERTYUIOP'], [0x1E, 'ASDFGHJKL'], [0x2C, 'ZXCVBNM']];
  for (const [first, letters] of rows) [...letters].forEach((letter, i) => { keys['Key' + letter] = [first + i, false]; });
  [...'1234567890'].forEach((digit, i) => { keys['Digit' + digit] = [0x02 + i, false]; });
  for (let n = 1; n <= 10; ++n) keys['F' + n] = [0x3A + n, false];
  const plain = {
    Escape: 0x01, Minus: 0x0C, Equal: 0x0D, Backspace: 0x0E, Tab: 0x0F, BracketLeft: 0x1A, BracketRight: 0x1B,
    Enter: 0x1C, ControlLeft: 0x1D, Semicolon: 0x27, Quote: 0x28, Backquote: 0x29, ShiftLeft: 0x2A,
    Backslash: 0x2B, Comma: 0x33, Period: 0x34, Slash: 0x35, ShiftRight: 0x36, NumpadMultiply: 0x37,
    AltLeft: 0x38, Space: 0x39, CapsLock: 0x3A, NumLock: 0x45, ScrollLock: 0x46, Numpad7: 0x47, Numpad8: 0x48,
    Numpad9: 0x49, NumpadSubtract: 0x4A, Numpad4: 0x4B, Numpad5: 0x4C, Numpad6: 0x4D, NumpadAdd: 0x4E,
    Numpad1: 0x4F, Numpad2: 0x50, Numpad3: 0x51, Numpad0: 0x52, NumpadDecimal: 0x53,
  };
  const extended = {
    NumpadEnter: 0x1C, ControlRight: 0x1D, NumpadDivide: 0x35, AltRight: 0x38, Home: 0x47, ArrowUp: 0x48,
    PageUp: 0x49, ArrowLeft: 0x4B, ArrowRight: 0x4D, End: 0x4F, ArrowDown: 0x50, PageDown: 0x51, Insert: 0x52,
    Delete: 0x53,
  };
  for (const [code, scan] of Object.entries(plain)) keys[code] = [scan, false];
  for (const [code, scan] of Object.entries(extended)) keys[code] = [scan, true];
  return keys;
})();

// The character a US-layout BIOS gives for the key, 0 if none.
function biosCharacter(event) {
  const named = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };
  if (event.key in named) return named[event.key];
  if (event.key.length === 1 && event.key.charCodeAt(0) < 128) return event.key.charCodeAt(0);
  return 0;
}

// The OPL2's own sample rate (its 14.31818 MHz crystal divided by 288): the card
// renders at it and the browser resamples to the sound device.
const CardSampleRateHz = 49716;

// Bytes as base64, for the test hook's answers.
function base64(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text);
}

function mountPage(createProgram) {
  const byId = (id) => document.getElementById(id);
  const screen = byId('screen');
  const canvas = byId('display');
  const startButton = byId('start');
  const endPanel = byId('end');
  const againButton = byId('again');
  const context = canvas.getContext('2d');

  const wasmUrl = pageScript.src.replace(/\.js(\?.*)?$/, '.wasm');
  const wasmBytes = fetch(wasmUrl).then((response) => {
    if (!response.ok) throw new Error(wasmUrl + ': ' + response.status);
    return response.arrayBuffer();
  });
  const compiled = wasmBytes.then((bytes) => WebAssembly.compile(bytes));
  const hasCard = typeof cardWorkletMain === 'function';

  const hook = {
    settings: { paced: true, keyAt: [], dumpAt: [], cardLogTicks: 0, cardSamples: 0 },
    dumps: new Map(),
    ended: false,
    exitText: null,
    lastFrame: null,
    shownFrame: 0,
    endedByItself: null,
    runs: 0,
    clickToFirstFrameMs: null,
    frameSize: null,
    cardLog: null,
    cardSamples: null,
    error: null,
    dumpBase64(frame) {
      return this.dumps.has(frame) ? base64(this.dumps.get(frame)) : null;
    },
    cardSamplesBase64() {
      return this.cardSamples ? base64(new Uint8Array(this.cardSamples.buffer)) : null;
    },
  };
  window.showHook = hook;

  // Sharp scaling: the picture is first enlarged by whole pixels, then smoothed to
  // the 4:3 box, so pixel edges stay crisp at any size without uneven rows.
  const source = document.createElement('canvas');
  const enlarged = document.createElement('canvas');
  let sourceImage = null;
  let drawScheduled = false;
  function layout() {
    const width = Math.min(screen.clientWidth, (screen.clientHeight * 4) / 3);
    canvas.style.width = Math.floor(width) + 'px';
    canvas.style.height = Math.floor((width * 3) / 4) + 'px';
    const ratio = window.devicePixelRatio || 1;
    canvas.width = Math.max(1, Math.round(width * ratio));
    canvas.height = Math.max(1, Math.round(((width * 3) / 4) * ratio));
    if (sourceImage) draw();
  }
  function draw() {
    const { width, height } = source;
    const across = Math.max(1, Math.floor(canvas.width / width));
    const down = Math.max(1, Math.floor(canvas.height / height));
    if (enlarged.width !== width * across || enlarged.height !== height * down) {
      enlarged.width = width * across;
      enlarged.height = height * down;
    }
    const enlargedContext = enlarged.getContext('2d');
    enlargedContext.imageSmoothingEnabled = false;
    enlargedContext.drawImage(source, 0, 0, enlarged.width, enlarged.height);
    context.imageSmoothingEnabled = true;
    context.drawImage(enlarged, 0, 0, canvas.width, canvas.height);
  }
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  layout();

  const toFullscreen = () => { if (!document.fullscreenElement) screen.requestFullscreen().catch(() => {}); };
  byId('fullscreen').addEventListener('click', toFullscreen);
  screen.addEventListener('dblclick', toFullscreen);

  let running = false;
  let keys = [];
  function onKey(event) {
    const set1 = Set1Keys[event.code];
    // Ctrl and Meta chords stay the browser's (reload, close, copy), as the host keys do in a window.
    if (!running || !set1 || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    const pressed = event.type === 'keydown';
    keys.push(set1[0] | (set1[1] ? 0x100 : 0) | (pressed ? 0x200 : 0) | (pressed ? biosCharacter(event) << 16 : 0));
  }
  document.addEventListener('keydown', onKey);
  document.addEventListener('keyup', onKey);

  // A tap on the picture is a key where there is no keyboard: ESC, which ends either
  // program. The touch's own mouse events (a double tap's fullscreen) are not made.
  const Escape = Set1Keys.Escape[0];
  screen.addEventListener('touchstart', (event) => {
    if (!running) return;
    event.preventDefault();
    keys.push(Escape | 0x200 | (27 << 16), Escape);
  }, { passive: false });

  // A turn for the browser without the 4 ms that nested timeouts are held back.
  const turns = new MessageChannel();
  const waitingTurns = [];
  turns.port1.onmessage = () => waitingTurns.shift()();

  let card = null;  // { context, node }
  async function startCard() {
    if (!card) {
      const audio = new AudioContext({ sampleRate: CardSampleRateHz, latencyHint: 'interactive' });
      const code = '(' + cardWorkletMain.toString() + ')();';
      const url = URL.createObjectURL(new Blob([code], { type: 'text/javascript' }));
      await audio.audioWorklet.addModule(url);
      const node = new AudioWorkletNode(audio, 'fm-card', { numberOfInputs: 0, outputChannelCount: [1] });
      node.connect(audio.destination);
      const ready = new Promise((resolve) => {
        node.port.onmessage = (event) => {
          const message = event.data;
          if (message.type === 'ready') resolve();
          if (message.type === 'log') hook.cardLog = message.text;
          if (message.type === 'samples') hook.cardSamples = message.samples;
        };
      });
      node.port.postMessage({ type: 'load', wasm: await compiled });
      await ready;
      card = { audio, node };
    }
    await card.audio.resume();
  }

  // Without a sound output (or a worklet) the card finds no FM card and shows in silence.
  async function startCardOrGoWithout() {
    try {
      await startCard();
    } catch (error) {
      console.warn('no sound: ' + error + '; the card plays silently');
    }
  }

  let clickTime = 0;
  const page = {
    waitUntil(dueMs) {
      return new Promise((resolve) => {
        const check = () => (performance.now() >= dueMs ? resolve() : requestAnimationFrame(check));
        requestAnimationFrame(check);
      });
    },
    yieldTurn() {
      return new Promise((resolve) => { waitingTurns.push(resolve); turns.port2.postMessage(0); });
    },
    present(frame, rgba, width, height) {
      hook.shownFrame = frame;
      if (!sourceImage || source.width !== width || source.height !== height) {
        source.width = width;
        source.height = height;
        sourceImage = source.getContext('2d').createImageData(width, height);
      }
      // The browser paints once an animation frame: the last picture by then is drawn.
      sourceImage.data.set(rgba);
      if (!drawScheduled) {
        drawScheduled = true;
        requestAnimationFrame(() => {
          drawScheduled = false;
          source.getContext('2d').putImageData(sourceImage, 0, 0);
          draw();
          if (hook.clickToFirstFrameMs === null) {
            hook.clickToFirstFrameMs = performance.now() - clickTime;
            hook.frameSize = [width, height];
          }
        });
      }
    },
    takeKey() {
      return keys.length ? keys.shift() : -1;
    },
    deliverDump(frame, bytes) {
      hook.dumps.set(frame, bytes);
    },
    end(exitText, lastFrame, byItself, textOnScreen) {
      running = false;
      hook.ended = true;
      hook.exitText = exitText;
      hook.lastFrame = lastFrame;
      hook.endedByItself = byItself;
      // The card's last frame is its text screen with DOS's line on it: said once is enough.
      byId('exit-text').textContent = exitText.replace(/\r/g, '').trim();
      byId('exit-text').hidden = textOnScreen;
      endPanel.classList.toggle('over-text', textOnScreen);
      endPanel.hidden = false;
      againButton.focus();
    },
    cardReady() {
      return card !== null;
    },
    cardStart(song) {
      const { cardLogTicks, cardSamples } = hook.settings;
      card.node.port.postMessage({ type: 'start', song, logTicks: cardLogTicks, keepSamples: cardSamples });
    },
    cardStop() {
      card.node.port.postMessage({ type: 'stop' });
    },
  };

  async function run() {
    clickTime = performance.now();
    startButton.hidden = true;
    endPanel.hidden = true;
    hook.ended = false;
    hook.clickToFirstFrameMs = null;
    hook.dumps = new Map();
    hook.runs += 1;
    try {
      if (hasCard) await startCardOrGoWithout();
      const module = await createProgram({
        page,
        instantiateWasm(imports, done) {
          compiled.then((wasm) => WebAssembly.instantiate(wasm, imports)).then((instance) => done(instance));
          return {};
        },
      });
      const settings = hook.settings;
      module._web_set_paced(settings.paced ? 1 : 0);
      for (const frame of settings.dumpAt) module._web_dump_at(frame);
      for (const frame of settings.keyAt) module._web_key_at(frame);
      keys = [];
      running = true;
      await module.ccall('web_run', null, [], [], { async: true });
    } catch (error) {
      if (error && error.name === 'ExitStatus') return;  // the program ended through DOS
      running = false;
      hook.error = String(error);
      byId('exit-text').textContent = 'the program could not run: ' + error;
      byId('exit-text').hidden = false;
      endPanel.classList.remove('over-text');
      endPanel.hidden = false;
    }
  }
  startButton.addEventListener('click', run);
  againButton.addEventListener('click', run);
  // Browsers load no WebAssembly from file:// pages.
  if (location.protocol === 'file:') {
    startButton.textContent = 'serve this folder over HTTP to run it (python3 -m http.server)';
    return;
  }
  startButton.disabled = false;
}

queueMicrotask(() => mountPage(createProgram));
