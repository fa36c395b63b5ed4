// Both programs' shareable recordings (.mp4) in Chromium's <video>, as someone
// they are sent to plays them:
// - canPlayType with the file's own codecs string (read from its avcC and esds
//   boxes) answers "probably";
// - videoWidth / videoHeight is 4/3: Chromium shows the stored sample aspect ratio;
// - frames drawn from the <video> onto a canvas and read back: each colour of the
//   frame (those of at least MinPixels pixels) within MaxDistance of the --shot's,
//   as the mean of the canvas's pixels where the shot has that colour;
// - played, the video reaches its end.
//
// node tests/web/video_test.mjs --bin build/bin [--chromium PATH]
// Exit code 77 (skipped) where there is no Chromium, playwright-core or ffmpeg.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';

import { serveFolder } from './file_server.mjs';
import { limitTime, skip } from './test_script.mjs';
import { findChromium, startPlainBrowser } from './show_browser.mjs';

const TimeLimitMs = 240_000;
const Ffmpeg = '/usr/bin/ffmpeg';
const MinPixels = 16;
const PlaybackRate = 4;
const EndWaitMs = 60_000;

const { values: options } = parseArgs({ options: { bin: { type: 'string' }, chromium: { type: 'string' } } });

limitTime(TimeLimitMs);

if (!existsSync(Ffmpeg)) skip('no ffmpeg to make the recordings with');
const chromiumPath = findChromium(options.chromium);
if (!chromiumPath) skip('no chromium on PATH');

// Each program's recording: the stretch, the frames whose shots are compared, the
// largest colour distance allowed (of 255, on each of red, green and blue).
const Recordings = [
  { program: 'sphereintro', width: 640, height: 400, rateHz: 25175000 / (800 * 449),
    args: ['--from', '1000', '--frames', '1100'], from: 1000, shots: [1000, 1050, 1100], maxDistance: 12 },
  // The card ends by itself, with its sound, then holds the screen it leaves.
  { program: 'titlecard', width: 720, height: 400, rateHz: 28322000 / (900 * 449),
    args: ['--key-at', '100'], from: 1, shots: [20, 60, 100], maxDistance: 4 },
];

const work = mkdtempSync(join(tmpdir(), 'video-test-'));

// The box `type` of an MP4's bytes: the offset of its contents (boxes nest, so a
// search for the name is enough here: each name occurs once in these files).
function boxContents(bytes, type) {
  const at = bytes.indexOf(Buffer.from(type, 'latin1'));
  return at < 0 ? -1 : at + 4;
}

// The codecs string of the file's tracks, as RFC 6381 writes it for MP4.
function codecsOf(bytes) {
  const codecs = [];
  const avcc = boxContents(bytes, 'avcC');
  assert.ok(avcc > 0, 'no avcC box: not H.264');
  const hex = (byte) => byte.toString(16).padStart(2, '0');
  // configurationVersion, AVCProfileIndication, profile_compatibility, AVCLevelIndication
  codecs.push(`avc1.${hex(bytes[avcc + 1])}${hex(bytes[avcc + 2])}${hex(bytes[avcc + 3])}`);
  const esds = boxContents(bytes, 'esds');
  if (esds > 0) {
    // Version and flags, then descriptors: tag, a size in 7-bit groups, the contents.
    let at = esds + 4;
    const descriptor = () => {
      const tag = bytes[at++];
      while (bytes[at++] & 0x80) {}
      return tag;
    };
    assert.equal(descriptor(), 0x03);  // ES descriptor: its id and flags follow
    at += 3;
    assert.equal(descriptor(), 0x04);  // decoder configuration: the object type first
    const objectType = bytes[at];
    at += 13;
    assert.equal(descriptor(), 0x05);  // the decoder's own: the audio object type, 5 bits
    codecs.push(`mp4a.${hex(objectType)}.${bytes[at] >> 3}`);
  }
  return codecs.join(', ');
}

function rawRgb(png) {
  return execFileSync(Ffmpeg, ['-v', 'error', '-i', png, '-f', 'rawvideo', '-pix_fmt', 'rgb24', 'pipe:1'],
    { maxBuffer: 1 << 24 });
}

// As recording_kinds_test.cpp: the worst distance of a colour's mean over the
// canvas (RGBA, twice the shot's size) where the shot (RGB) has it.
function worstColourDistance(shot, width, height, canvas) {
  const sums = new Map();
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const p = (y * width + x) * 3;
      const key = (shot[p] << 16) | (shot[p + 1] << 8) | shot[p + 2];
      const sum = sums.get(key) ?? [0, 0, 0, 0];
      for (let dy = 0; dy < 2; ++dy) {
        for (let dx = 0; dx < 2; ++dx) {
          const q = ((2 * y + dy) * 2 * width + 2 * x + dx) * 4;
          sum[0] += canvas[q];
          sum[1] += canvas[q + 1];
          sum[2] += canvas[q + 2];
          sum[3] += 1;
        }
      }
      sums.set(key, sum);
    }
  }
  let worst = 0;
  for (const [key, sum] of sums) {
    if (sum[3] < 4 * MinPixels) continue;
    const colour = [key >> 16, (key >> 8) & 0xff, key & 0xff];
    for (let c = 0; c < 3; ++c) worst = Math.max(worst, Math.abs(sum[c] / sum[3] - colour[c]));
  }
  return worst;
}

for (const r of Recordings) {
  const shots = [];
  for (const frame of r.shots) shots.push('--shot', `${frame}:${join(work, `${r.program}-${frame}.png`)}`);
  execFileSync(join(options.bin, r.program), ['--headless', '--record', join(work, `${r.program}.mp4`),
    ...r.args, ...shots], { stdio: ['ignore', 'ignore', 'inherit'] });
}
writeFileSync(join(work, 'index.html'), '<!doctype html><video muted playsinline></video><canvas></canvas>');

const server = await serveFolder(work);
const chromium = await startPlainBrowser(chromiumPath);
if (!chromium) skip('playwright-core is not installed (npm ci)');
let failed = false;
try {
  const page = await chromium.browser.contexts()[0].newPage();
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  await page.goto(server.url + 'index.html');
  for (const r of Recordings) {
    const file = `${r.program}.mp4`;
    const codecs = codecsOf(readFileSync(join(work, file)));
    const loaded = await page.evaluate(async ({ file, codecs }) => {
      const video = document.querySelector('video');
      const answer = video.canPlayType(`video/mp4; codecs="${codecs}"`);
      video.src = file;
      await new Promise((ok, bad) => {
        video.onloadeddata = ok;
        video.onerror = () => bad(new Error(`cannot load ${file}: ${video.error?.message}`));
      });
      return { answer, width: video.videoWidth, height: video.videoHeight };
    }, { file, codecs });
    console.log(`${file}: ${codecs}: canPlayType "${loaded.answer}", shown at ${loaded.width}x${loaded.height}`);
    assert.equal(loaded.answer, 'probably', `${file}: canPlayType("${codecs}")`);
    assert.equal(loaded.width / loaded.height, 4 / 3, `${file}: not shown at 4:3`);

    for (const frame of r.shots) {
      const index = frame - r.from;
      const drawn = await page.evaluate(async ({ seconds, width, height, rateHz, index }) => {
        const video = document.querySelector('video');
        video.currentTime = seconds;
        await new Promise((ok) => { video.onseeked = ok; });
        // On a loaded machine Chromium may say "seeked" while the element still holds
        // the frame before: the frame it holds is looked at until it is the one sought.
        let timestamp;
        for (let look = 0; look < 100; ++look) {
          const shown = new VideoFrame(video);
          timestamp = shown.timestamp;
          shown.close();
          if (Math.round(timestamp * rateHz / 1e6) === index) break;
          await new Promise((ok) => setTimeout(ok, 50));
        }
        const canvas = document.querySelector('canvas');
        canvas.width = width;
        canvas.height = height;
        const context = canvas.getContext('2d', { willReadFrequently: true });
        context.drawImage(video, 0, 0, width, height);
        const pixels = context.getImageData(0, 0, width, height).data;
        let text = '';
        for (let at = 0; at < pixels.length; at += 0x8000) text += String.fromCharCode(...pixels.subarray(at, at + 0x8000));
        return { timestamp, pixels: btoa(text) };
      }, { seconds: (index + 0.5) / r.rateHz, width: 2 * r.width, height: 2 * r.height, rateHz: r.rateHz, index });
      assert.equal(Math.round(drawn.timestamp * r.rateHz / 1e6), index, `${file}: the seek to frame ${frame} missed`);
      const distance = worstColourDistance(rawRgb(join(work, `${r.program}-${frame}.png`)), r.width, r.height,
        Buffer.from(drawn.pixels, 'base64'));
      console.log(`${file}: frame ${frame}: colours within ${distance.toFixed(2)} of the shot's`);
      assert.ok(distance <= r.maxDistance, `${file}: frame ${frame}: a colour ${distance.toFixed(2)} off`);
    }

    const ended = await page.evaluate(async ({ rate, waitMs }) => {
      const video = document.querySelector('video');
      video.currentTime = 0;
      video.playbackRate = rate;
      const end = new Promise((ok) => { video.onended = ok; });
      await video.play();
      await Promise.race([end, new Promise((ok) => setTimeout(ok, waitMs))]);
      return { ended: video.ended, at: video.currentTime, duration: video.duration };
    }, { rate: PlaybackRate, waitMs: EndWaitMs });
    console.log(`${file}: played to ${ended.at.toFixed(3)} s of ${ended.duration.toFixed(3)} s`);
    assert.ok(ended.ended, `${file}: the video did not reach its end`);
  }
  await page.close();
} catch (error) {
  console.error(error.message);
  failed = true;
} finally {
  await chromium.stop();
  await server.close();
  rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
