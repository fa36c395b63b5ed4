// Both programs' page in headless Chromium, against the host build's own output:
// - the intro's frames (the opening, a typed page, after ESC, the closing) are
//   byte for byte the host's --dump of the same frames with the same ESC;
// - its sign-off is what the host prints; ESC typed on the page ends the show;
//   a second run from the page's button is a fresh run, frame for frame the first;
// - the card's frames across a cycle and at its end are the host's;
// - the card's OPL register writes over the first 640 ticks are the host's
//   --opl-log, and its sound matches the host's render with the nearest chip
//   emulator within BandToleranceDb in every third-octave band that carries sound.
//
// node tests/web/page_test.mjs --web build/web --bin build/bin [--chromium PATH] [--screenshots DIR]
// --screenshots writes sphereintro_page.png and titlecard_page.png, pictures of the page, to DIR.
// Exit code 77 (skipped) where there is no page build, no Chromium or no playwright-core.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';

import { serveFolder } from './file_server.mjs';
import { limitTime, skip } from './test_script.mjs';
import { findChromium, launchBrowser, startShow as startShowAt, untilEnded } from './show_browser.mjs';
import { BandCentresHz, thirdOctaveLevels } from './third_octave.mjs';

const TimeLimitMs = 240_000;
// The card's chip here (DBOPL) is not the host's; bands whose level is within
// this many dB of the loudest band must agree within BandToleranceDb.
const BandToleranceDb = 2;
const BandRangeDb = 40;
const CardSampleRateHz = 49716;
const CardTicks = 640;
const CardSeconds = 10;

const { values: options } = parseArgs({
  options: {
    web: { type: 'string' },
    bin: { type: 'string' },
    chromium: { type: 'string' },
    screenshots: { type: 'string' },
  },
});

limitTime(TimeLimitMs);

if (!options.web || !existsSync(join(options.web, 'index.html'))) skip('no page build (make web needs emscripten)');
const chromiumPath = findChromium(options.chromium);
if (!chromiumPath) skip('no chromium on PATH');
const browser = await launchBrowser(chromiumPath);
if (!browser) skip('playwright-core is not installed (npm ci)');

const work = mkdtempSync(join(tmpdir(), 'page-test-'));
const host = (program, args) => execFileSync(join(options.bin, program), ['--headless', ...args], { encoding: 'latin1' });
// What DOS printed, as the host prints it on stdout with LF line ends: the page keeps DOS's CR LF.
const asDosPrinted = (text) => text.replace(/\n/g, '\r\n');

const server = await serveFolder(options.web);
const startShow = (program, settings, initScript, pageOptions) =>
  startShowAt(browser, server.url, program, settings, initScript, pageOptions);

// Everything the page loaded came from the test's server (or was made by the page itself).
function assertNothingFromElsewhere(page) {
  const foreign = page.requested.filter((url) => !url.startsWith(server.url) && !/^(blob|data):/.test(url));
  assert.deepEqual(foreign, [], 'the page loaded files from elsewhere');
  assert.ok(page.requested.some((url) => url.endsWith('.wasm')), 'the page loaded no WebAssembly');
}

async function pageDump(page, frame) {
  const text = await page.evaluate((f) => window.showHook.dumpBase64(f), frame);
  assert.ok(text, `the page dumped no frame ${frame}`);
  return Buffer.from(text, 'base64');
}

// The host's dumps of `frames`, with the program's own key options.
function hostDumps(program, keyArgs, frames) {
  const args = [...keyArgs];
  for (const frame of frames) args.push('--dump', `${frame}:${join(work, `${program}-${frame}.dump`)}`);
  const printed = host(program, args);
  return { printed, dump: (frame) => readFileSync(join(work, `${program}-${frame}.dump`)) };
}

async function compareFrames(page, program, frames, hostRun) {
  for (const frame of frames) {
    const ours = await pageDump(page, frame);
    const theirs = hostRun.dump(frame);
    assert.ok(ours.equals(theirs), `${program} frame ${frame}: the page's dump differs from the host's`);
  }
}

const IntroFrames = [1, 100, 205, 300, 405, 800, 1500, 3001, 3010, 3200, 3400, 3541, 3600, 3700, 3748];
const IntroEscAt = 3000;

const checks = {
  async 'intro frames and sign-off are the host\'s, and a second run is the first again'() {
    const page = await startShow('sphereintro', { paced: false, keyAt: [IntroEscAt], dumpAt: IntroFrames });
    const first = await untilEnded(page);
    const hostRun = hostDumps('sphereintro', ['--esc-at', String(IntroEscAt)], IntroFrames);
    assert.equal(first.exitText, asDosPrinted(hostRun.printed));
    assert.equal(first.lastFrame, IntroFrames.at(-1));
    assert.ok(first.endedByItself);
    await compareFrames(page, 'sphereintro', IntroFrames, hostRun);
    assert.ok(await page.isVisible('#end'), 'no exit text with a button after the run');
    assert.equal((await page.textContent('#exit-text')).trim(), hostRun.printed.trim());

    await page.click('#again');
    await untilEnded(page, 2);
    await compareFrames(page, 'sphereintro', IntroFrames, hostRun);
    await page.close();
  },

  async 'ESC typed on the page ends the intro with its sign-off'() {
    const page = await startShow('sphereintro', { paced: false });
    await page.waitForFunction(() => window.showHook.clickToFirstFrameMs !== null);
    await page.keyboard.press('Escape');
    const run = await untilEnded(page);
    assert.equal(run.exitText, asDosPrinted(host('sphereintro', ['--esc-hold'])));
    await page.close();
  },

  async 'a key typed on the page ends the card with its line'() {
    const page = await startShow('titlecard', { paced: false });
    await page.waitForFunction(() => window.showHook.clickToFirstFrameMs !== null);
    await page.keyboard.press('KeyX');
    const run = await untilEnded(page);
    assert.equal(run.exitText, asDosPrinted(host('titlecard', ['--no-sound', '--key-at', '1'])));
    await page.close();
  },

  async 'a tap on a touch screen ends either show, as a key does'() {
    for (const program of ['sphereintro', 'titlecard']) {
      const page = await startShow(program, { paced: false }, null, { hasTouch: true });
      await page.waitForFunction(() => window.showHook.clickToFirstFrameMs !== null);
      const box = await page.locator('#display').boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      const run = await untilEnded(page);
      assert.ok(run.endedByItself, `${program}: the tap did not end the show`);
      assert.equal(await page.evaluate(() => document.fullscreenElement), null, `${program}: the tap went fullscreen`);
      await page.close();
    }
  },

  async 'without a sound output the card shows in silence and ends by a key'() {
    const noAudio = () => { delete window.AudioContext; };
    const page = await startShow('titlecard', { paced: false, keyAt: [100] }, noAudio);
    const run = await untilEnded(page);
    assert.equal(run.exitText, '- burp -\r\n');
    assert.equal(run.error, null);
    await page.close();
  },

  async 'card frames across a cycle and at its end are the host\'s'() {
    const cycle = Array.from({ length: 46 }, (_, i) => i + 1);
    const page = await startShow('titlecard', { paced: false, keyAt: [700], dumpAt: [...cycle, ...Array.from({ length: 30 }, (_, i) => 690 + i)] });
    const run = await untilEnded(page);
    const frames = [...cycle, 690, run.lastFrame - 1, run.lastFrame];
    const hostRun = hostDumps('titlecard', ['--no-sound', '--key-at', '700'], frames);
    assert.equal(run.exitText, asDosPrinted(hostRun.printed));
    await compareFrames(page, 'titlecard', frames, hostRun);
    // Its last frame shows "- burp -" on the text screen: the panel does not say it again.
    assert.ok(await page.isVisible('#again'), 'no button to run the card again');
    assert.ok(!(await page.isVisible('#exit-text')), 'the card\'s line is shown twice');
    await page.close();
  },

  async 'card music: the OPL log is the host\'s and the bands match the nearest emulator'() {
    const page = await startShow('titlecard', { cardLogTicks: CardTicks, cardSamples: CardSeconds * CardSampleRateHz });
    if (options.screenshots) {
      await page.waitForFunction(() => window.showHook.shownFrame >= 100, null, { timeout: 30_000, polling: 20 });
      await page.screenshot({ path: join(options.screenshots, 'titlecard_page.png') });
    }
    await page.waitForFunction(() => window.showHook.cardLog !== null && window.showHook.cardSamples !== null, null, {
      timeout: (CardTicks / 18.2 + 20) * 1000, polling: 200,
    });
    assertNothingFromElsewhere(page);
    const log = await page.evaluate(() => window.showHook.cardLog);
    const samples = new Int16Array(Buffer.from(await page.evaluate(() => window.showHook.cardSamplesBase64()), 'base64').buffer);
    console.log(`titlecard: click to first frame ${(await page.evaluate(() => window.showHook.clickToFirstFrameMs)).toFixed(0)} ms`);
    await page.close();

    const hostLog = join(work, 'card.log');
    host('titlecard', ['--frames', '2600', '--opl-log', hostLog]);
    const theirs = readFileSync(hostLog, 'latin1').split('\n').filter((line) => line && Number(line.split(' ')[0]) <= CardTicks);
    assert.deepEqual(log.trim().split('\n'), theirs);

    const ours = thirdOctaveLevels(samples, CardSampleRateHz);
    const nearest = { name: null, worst: Infinity, levels: null };
    // Every emulator of the host build, as titlecard --help names them from its table.
    const emulators = execFileSync(join(options.bin, 'titlecard'), ['--help'], { encoding: 'utf8' }).match(/the OPL2 emulator: ([a-z0-9, ]+)/)[1].split(', ');
    for (const name of emulators) {
      const wav = join(work, `card-${name}.wav`);
      host('titlecard', ['--frames', String(CardSeconds * 71), '--opl', name, '--wav', wav]);
      const bytes = readFileSync(wav);
      const theirSamples = new Int16Array(bytes.buffer.slice(bytes.byteOffset + 44, bytes.byteOffset + 44 + CardSeconds * CardSampleRateHz * 2));
      const levels = thirdOctaveLevels(theirSamples, CardSampleRateHz);
      const loudest = Math.max(...levels);
      const worst = Math.max(...levels.map((level, i) => (level > loudest - BandRangeDb ? Math.abs(level - ours[i]) : 0)));
      console.log(`titlecard: page against ${name}: largest band difference ${worst.toFixed(2)} dB`);
      if (worst < nearest.worst) Object.assign(nearest, { name, worst, levels });
    }
    const table = BandCentresHz.map((hz, i) => `${hz.toFixed(0)} Hz ${ours[i].toFixed(1)} / ${nearest.levels[i].toFixed(1)} dB`);
    console.log(`titlecard: bands, page / ${nearest.name}: ${table.join(', ')}`);
    assert.ok(nearest.worst <= BandToleranceDb, `the nearest emulator (${nearest.name}) differs by ${nearest.worst.toFixed(2)} dB in a band`);
  },

  async 'paced intro: the first frame follows the click, the page looks as the host shows it'() {
    const page = await startShow('sphereintro', { paced: true, dumpAt: [420] });
    await page.waitForFunction(() => window.showHook.dumps.has(420), null, { timeout: 30_000, polling: 100 });
    console.log(`sphereintro: click to first frame ${(await page.evaluate(() => window.showHook.clickToFirstFrameMs)).toFixed(0)} ms`);
    if (options.screenshots) {
      await page.waitForFunction(() => window.showHook.shownFrame >= 760, null, { timeout: 30_000, polling: 20 });
      await page.screenshot({ path: join(options.screenshots, 'sphereintro_page.png') });
    }
    assert.equal((await page.evaluate(() => window.showHook.frameSize)).join('x'), '640x400');
    assertNothingFromElsewhere(page);
    // The page says what it is, to a visitor and to a site it is shared on.
    const about = await page.evaluate(() => ({
      heading: document.querySelector('h1')?.textContent ?? '',
      lines: document.querySelector('#about p')?.textContent ?? '',
      description: document.querySelector('meta[name="description"]')?.content ?? '',
      shared: document.querySelector('meta[property="og:title"]')?.content ?? '',
    }));
    assert.match(about.heading, /sphereintro and titlecard/);
    assert.match(about.lines, /ESC ends it/);
    assert.match(about.lines, /any key ends it/);
    assert.ok(about.description.length > 50 && about.shared, 'no description for sharing');
    await page.dblclick('#display');
    await page.waitForFunction(() => document.fullscreenElement === document.getElementById('screen'));
    await page.evaluate(() => document.exitFullscreen());
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement === document.getElementById('screen'));
    await page.close();
  },
};

let failed = 0;
await Promise.all(Object.entries(checks).map(async ([name, check]) => {
  const start = Date.now();
  try {
    await check();
    console.log(`ok: ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
  } catch (error) {
    ++failed;
    console.error(`FAILED: ${name}\n  ${error.message}`);
  }
}));

await browser.close();
await server.close();
rmSync(work, { recursive: true, force: true });
process.exit(failed ? 1 : 0);
