// Headless Chromium for the page's tests and benchmarks: Debian's chromium (or the
// one named), driven by playwright-core, which downloads no browser of its own.
import { existsSync } from 'node:fs';
import { join } from 'node:path';

// The chromium named, or the first on PATH; null when there is none.
export function findChromium(named) {
  if (named) return existsSync(named) ? named : null;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) if (existsSync(join(dir, name))) return join(dir, name);
  }
  return null;
}

// The browser, or null when playwright-core is not installed (npm ci).
export async function launchBrowser(chromiumPath) {
  let playwright;
  try {
    playwright = await import('playwright-core');
  } catch {
    return null;
  }
  return playwright.chromium.launch({
    executablePath: chromiumPath,
    // No connections of the browser's own: this machine's network is closed.
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

// Opens the page of `program` at `url`, makes the test hook's settings and clicks
// "click to start"; `initScript` runs in the page before its own scripts;
// `pageOptions` are playwright's for the new page (hasTouch: a touch screen).
export async function startShow(browser, url, program, settings, initScript = null, pageOptions = {}) {
  const page = await browser.newPage({ viewport: { width: 960, height: 760 }, ...pageOptions });
  if (initScript) await page.addInitScript(initScript);
  page.requested = [];
  page.on('request', (request) => page.requested.push(request.url()));
  page.on('pageerror', (error) => console.error(`${program}: page error: ${error.message}`));
  await page.goto(url + 'index.html?' + program);
  await page.waitForSelector('#start:not([disabled])');
  await page.evaluate((values) => Object.assign(window.showHook.settings, values), settings);
  await page.click('#start');
  return page;
}

// Resolves once run `runs` of the page has ended, to the hook without its dumps.
export async function untilEnded(page, runs = 1) {
  await page.waitForFunction((count) => window.showHook.runs === count && window.showHook.ended, runs, {
    timeout: 120_000, polling: 50,
  });
  return page.evaluate(() => ({ ...window.showHook, dumps: undefined }));
}
