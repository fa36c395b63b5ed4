// The page in headless Chromium: the time from the click to the first frame on the
// canvas (median of five loads of each program), the rate of the frames a paced
// run shows, and the time an unpaced intro takes from the click to its sign-off.
//
// node bench/web/page_bench.mjs [build/web]
import { serveFolder } from '../../tests/web/file_server.mjs';
import { findChromium, launchBrowser, startShow, untilEnded } from '../../tests/web/show_browser.mjs';

const Loads = 5;
const PacedSeconds = 10;

const browser = await launchBrowser(findChromium());
if (!browser) throw new Error('no chromium or no playwright-core (npm ci)');
const server = await serveFolder(process.argv[2] || 'build/web');

const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];

for (const program of ['sphereintro', 'titlecard']) {
  const times = [];
  for (let load = 0; load < Loads; ++load) {
    const page = await startShow(browser, server.url, program, {});
    await page.waitForFunction(() => window.showHook.clickToFirstFrameMs !== null, null, { polling: 10 });
    times.push(await page.evaluate(() => window.showHook.clickToFirstFrameMs));
    await page.close();
  }
  console.log(`${program}: click to first frame, median of ${Loads}: ${median(times).toFixed(0)} ms (${times.map((t) => t.toFixed(0)).join(', ')})`);
}

{
  const page = await startShow(browser, server.url, 'sphereintro', {});
  await page.waitForFunction(() => window.showHook.shownFrame > 0, null, { polling: 10 });
  const [frame0, time0] = await page.evaluate(() => [window.showHook.shownFrame, performance.now()]);
  await page.waitForTimeout(PacedSeconds * 1000);
  const [frame1, time1] = await page.evaluate(() => [window.showHook.shownFrame, performance.now()]);
  console.log(`sphereintro: paced, ${((1000 * (frame1 - frame0)) / (time1 - time0)).toFixed(2)} frames a second over ${PacedSeconds} s (the display's 70.086)`);
  await page.close();
}

{
  const start = Date.now();
  const page = await startShow(browser, server.url, 'sphereintro', { paced: false, escAt: [3000] });
  await untilEnded(page);
  console.log(`sphereintro: unpaced, ESC at 3000, click to sign-off: ${Date.now() - start} ms for 3748 frames`);
  await page.close();
}

await browser.close();
await server.close();
