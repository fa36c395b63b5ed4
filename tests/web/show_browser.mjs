// Headless Chromium for the page's tests and benchmarks: Debian's chromium (or the
// one named), driven by playwright-core, which downloads no browser of its own.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// No connections of the browser's own: this machine's network is closed.
const QuietFlags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
const DevToolsWaitMs = 30_000;
const StopWaitMs = 10_000;

// The chromium named, or the first on PATH; null when there is none.
export function findChromium(named) {
  if (named) return existsSync(named) ? named : null;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) if (existsSync(join(dir, name))) return join(dir, name);
  }
  return null;
}

// playwright-core, or null when it is not installed (npm ci).
async function playwrightCore() {
  try {
    return await import('playwright-core');
  } catch {
    return null;
  }
}

// The browser, or null when playwright-core is not installed.
export async function launchBrowser(chromiumPath) {
  const playwright = await playwrightCore();
  if (!playwright) return null;
  return playwright.chromium.launch({
    executablePath: chromiumPath,
    args: QuietFlags,
  });
}

// Chromium started plainly, as a user starts it, and reached over its DevTools
// port: a browser launched by playwright-core with its own flags closes as soon as
// a <video> loads. Its own profile folder and port. `stop()` asks it to close and
// waits for it; one that does not is ended by its process ids (the launcher
// script's and the browser's own, which the browser gives); the folder goes.
// Resolves to { browser, stop }, or null when playwright-core is not installed.
export async function startPlainBrowser(chromiumPath) {
  const playwright = await playwrightCore();
  if (!playwright) return null;
  const profile = mkdtempSync(join(tmpdir(), 'chromium-'));
  const args = ['--headless', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
    '--autoplay-policy=no-user-gesture-required', ...QuietFlags, 'about:blank'];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid?.() === 0) args.unshift('--no-sandbox');
  const launcher = spawn(chromiumPath, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  const exited = new Promise((resolve) => launcher.once('exit', resolve));
  const running = () => launcher.exitCode === null && launcher.signalCode === null;
  const within = (promise, ms) => Promise.race([promise, new Promise((resolve) => setTimeout(resolve, ms))]);
  let browser = null;
  let browserPid = 0;
  const stop = async () => {
    if (browser) {
      await within(browser.newBrowserCDPSession().then((session) => session.send('Browser.close')).catch(() => {}),
        StopWaitMs);
      await within(exited, StopWaitMs);
    }
    for (const pid of [browserPid, launcher.pid]) {
      if (!running() || !pid) continue;
      try {
        process.kill(pid, 'SIGKILL');
      } catch {}  // gone meanwhile
    }
    await within(exited, StopWaitMs);
    // Its helper processes may still be writing their last files as they end.
    rmSync(profile, { recursive: true, force: true, maxRetries: 50, retryDelay: 100 });
  };
  const address = await new Promise((resolve) => {
    let said = '';
    const timer = setTimeout(() => resolve(null), DevToolsWaitMs);
    launcher.stderr.on('data', (chunk) => {
      said += chunk;
      const found = /DevTools listening on (ws:\/\/\S+)/.exec(said);
      if (found) {
        clearTimeout(timer);
        resolve(found[1]);
      }
    });
    exited.then(() => resolve(null));
  });
  if (!address) {
    await stop();
    throw new Error('chromium did not open its DevTools port');
  }
  launcher.stderr.resume();
  browser = await playwright.chromium.connectOverCDP(address);
  const session = await browser.newBrowserCDPSession();
  const { processInfo } = await session.send('SystemInfo.getProcessInfo');
  browserPid = processInfo.find((info) => info.type === 'browser')?.id ?? 0;
  await session.detach();
  return { browser, stop };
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
