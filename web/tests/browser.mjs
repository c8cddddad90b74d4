// Shared by the browser tests and the automation bridge: the built site served on 127.0.0.1 and a
// headless Chromium found on PATH.
import { spawn, execFileSync } from 'node:child_process';
import { createInterface } from 'node:readline';
import { createRequire } from 'node:module';

// puppeteer-core lives in a cache outside the clone (scripts/web.sh installs it there, pinned by
// web/tests/package-lock.json); LARK_NODE_MODULES names that folder.
const modules = process.env.LARK_NODE_MODULES;
if (!modules) throw new Error('LARK_NODE_MODULES must name the folder holding puppeteer-core (scripts/web.sh --check sets it)');
const puppeteer = createRequire(modules.replace(/\/?$/, '/'))('puppeteer-core');

export function findChromium() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium on PATH (scripts/install-deps.sh chromium installs Debian\'s)');
}

// Serves `site` with web/serve.mjs; resolves to { url, stop }.
export function serve(site, serverScript, port = 0) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [serverScript, site, String(port)],
      { stdio: ['pipe', 'pipe', 'inherit'], env: { ...process.env, LARK_SERVE_WITH_PARENT: '1' } });
    const lines = createInterface({ input: child.stdout });
    lines.once('line', (url) => resolve({ url, stop: () => child.kill(), child }));
    child.once('exit', (code) => reject(new Error(`the server stopped (status ${code})`)));
  });
}

export async function launch() {
  const args = ['--autoplay-policy=user-gesture-required'];
  // Chromium's sandbox refuses to run as root; anywhere else it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findChromium(), headless: true, args });
}

// A page that records every console error and uncaught exception.
export async function openPage(browser, { width = 1280, height = 720, scale = 1, touch = false } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: scale, isMobile: touch, hasTouch: touch });
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  return { page, errors };
}

// Waits until the page has drawn its first frame (or the held one, with frames=N); the time it took.
export async function waitForFrame(page, { held = false, timeout = 60000 } = {}) {
  await page.waitForFunction(
    (h) => window.lark && (h ? window.lark.heldFrameDrawn : window.lark.firstFrameMs !== null) ||
      (window.lark && window.lark.errors.length > 0),
    { timeout, polling: 50 }, held);
  const errors = await page.evaluate(() => window.lark.errors);
  if (errors.length) throw new Error('the page reported: ' + errors.join('; '));
  return page.evaluate(() => window.lark.firstFrameMs);
}
