// The browser build's tests, in headless Chromium against the served site:
//   node web/tests/run.mjs SITE DESKTOP-PROGRAM [test-name...]
// Each test prints "ok: ..." or "FAILED: ..."; the status is non-zero when any failed.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, openPage, serve, waitForFrame } from './browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [site, desktop, ...only] = process.argv.slice(2);
if (!site || !desktop) {
  console.error('usage: node web/tests/run.mjs SITE DESKTOP-PROGRAM [test-name...]');
  process.exit(2);
}

const same = { lang: 'en', seed: '7', clock: '2026-03-10T09:00:00' };
const query = (o) => '?' + new URLSearchParams(o).toString();
let unique = 0;
const farm = (name) => `${name}-${process.pid}-${++unique}`;

function check(ok, message) {
  if (!ok) throw new Error(message);
  console.log('  ok: ' + message);
}

// The canvas's pixels and a PNG's, compared in the page (the browser decodes the PNG itself).
async function comparePixels(page, pngBase64) {
  return page.evaluate(async (png) => {
    const canvas = document.getElementById('canvas');
    const w = canvas.width, h = canvas.height;
    const shown = canvas.getContext('2d').getImageData(0, 0, w, h).data;
    const img = new Image();
    img.src = 'data:image/png;base64,' + png;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const ctx = c.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const want = ctx.getImageData(0, 0, img.width, img.height).data;
    if (img.width !== w || img.height !== h) return { sizes: [w, h, img.width, img.height] };
    let differing = 0, maxDiff = 0;
    const box = [w, h, -1, -1];
    for (let i = 0; i < want.length; i += 4) {
      const d = Math.max(Math.abs(want[i] - shown[i]), Math.abs(want[i + 1] - shown[i + 1]),
                         Math.abs(want[i + 2] - shown[i + 2]));
      if (d > 0) {
        differing++;
        const x = (i / 4) % w, y = Math.floor(i / 4 / w);
        box[0] = Math.min(box[0], x); box[1] = Math.min(box[1], y);
        box[2] = Math.max(box[2], x); box[3] = Math.max(box[3], y);
      }
      maxDiff = Math.max(maxDiff, d);
    }
    return { sizes: [w, h, img.width, img.height], differing, maxDiff, pixels: w * h, box };
  }, pngBase64);
}

// One automation request through the page's function; the answer, or a thrown error naming the request.
async function request(page, req) {
  const answer = JSON.parse(await page.evaluate((line) => window.lark.request(line), JSON.stringify(req)));
  if (answer.error) throw new Error(`the game refused ${JSON.stringify(req)}: ${answer.error}`);
  return answer;
}
async function storeOf(page) {
  return Object.fromEntries((await request(page, { cmd: 'store' })).store.map((k) => [k.key, k.value]));
}
async function find(page, test) {
  return (await request(page, { cmd: 'scene' })).objects.find((o) => o.active && test(o));
}
// Play tapped, as a player starts a fresh farm (a house card, shown only with ?ads=house, closed first).
async function startFarm(page) {
  await request(page, { cmd: 'wait', seconds: 2.5 });
  const close = await find(page, (o) => o.path.endsWith('houseInterstitial/card/close'));
  if (close) await request(page, { cmd: 'tap', at: { object: close.id } });
  await request(page, { cmd: 'wait', seconds: 0.3 });
  const play = await find(page, (o) => o.name === 'btnPlay');
  if (!play) throw new Error('no Play button on the menu');
  await request(page, { cmd: 'tap', at: { object: play.id } });
  await request(page, { cmd: 'wait', seconds: 1.5 });
}

// Real touches, as a phone's browser sends them, at the centre of a listed object (reference pixels to CSS
// pixels through the interface's scale and the device's pixel ratio).
async function frames(page, n = 2) {
  for (let i = 0; i < n; i++) await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
}
async function cssPoint(page, o) {
  const [x, y, w, h] = o.screenRect;
  const k = await page.evaluate(() => window.lark.uiScale() / (document.getElementById('canvas').width /
    document.getElementById('canvas').clientWidth));
  return { x: (x + w / 2) * k, y: (y + h / 2) * k };
}
async function touchTap(page, o) {
  const p = await cssPoint(page, o);
  await page.touchscreen.touchStart(p.x, p.y);
  await frames(page, 3);
  await page.touchscreen.touchEnd();
  await frames(page, 6);
}
async function touchDrag(page, from, to, steps = 20) {
  await page.touchscreen.touchStart(from.x, from.y);
  await frames(page, 3);
  for (let i = 1; i <= steps; i++) {
    await page.touchscreen.touchMove(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    await frames(page, 1);
  }
  await frames(page, 3);
  await page.touchscreen.touchEnd();
  await frames(page, 6);
}
// Two fingers moving apart from the point `at` by `spread` CSS pixels each.
async function pinchOut(page, at, spread) {
  const cdp = await page.createCDPSession();
  const fingers = (d) => [{ x: at.x - d, y: at.y, id: 1 }, { x: at.x + d, y: at.y, id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(20) });
  await frames(page, 3);
  for (let i = 1; i <= 15; i++) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(20 + spread * i / 15) });
    await frames(page, 1);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await frames(page, 6);
  await cdp.detach();
}
async function waitFor(page, what, test, seconds = 10) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const o = await find(page, test);
    if (o) return o;
    if (Date.now() > until) throw new Error(`${what}: nothing found in ${seconds} s`);
    await frames(page, 10);
  }
}
const fieldsOf = (o, type) => ((o.components || []).find((c) => c.type === type) || {}).fields || {};

const tests = {
  // The first frame arrives with no error in the console and shows what the desktop's offscreen
  // screenshot of the same frames shows.
  async firstFrame(browser, url) {
    // Past the loading screen: the menu, emoji included.
    const frames = 200;
    const tmp = mkdtempSync(join(tmpdir(), 'lark-web-'));
    try {
      const png = join(tmp, 'desktop.png');
      execFileSync(desktop, ['--screenshot', png, '--frames', String(frames), '--data-dir', join(tmp, 'data'),
        '--lang', same.lang, '--seed', same.seed, '--clock', same.clock],
        { env: { ...process.env, SDL_AUDIODRIVER: 'dummy' }, stdio: ['ignore', 'ignore', 'inherit'] });
      const { page, errors } = await openPage(browser, { width: 1280, height: 720 });
      await page.goto(url + query({ ...same, frames, farm: farm('first') }));
      const ms = await waitForFrame(page, { held: true });
      console.log(`  first frame ${ms.toFixed(0)} ms after the page's start`);
      const diff = await comparePixels(page, readFileSync(png).toString('base64'));
      check(diff.sizes[0] === diff.sizes[2] && diff.sizes[1] === diff.sizes[3],
        `the canvas is the desktop screenshot's size (${diff.sizes})`);
      console.log(`  ${diff.differing} of ${diff.pixels} pixels differ, by at most ${diff.maxDiff} of 255, within ${diff.box}`);
      // Measured: a few thousand pixels of the text's edges differ by one or two steps of 255 (the
      // browser's canvas rounds blended edges its own way); anything more is a real difference.
      check(diff.differing <= diff.pixels / 100 && diff.maxDiff <= 4,
        'the frame is the desktop\'s within 1% of the pixels and 4 steps of 255');
      check(errors.length === 0, `no error in the console${errors.length ? ': ' + errors.join(' | ') : ''}`);
      if (process.env.LARK_WEB_SHOTS) await page.screenshot({ path: join(process.env.LARK_WEB_SHOTS, 'desktop-1280x720.png') });
      await page.close();
    } finally {
      rmSync(tmp, { recursive: true, force: true });
    }
  },

  // The farm's file is copied to IndexedDB after the frames that wrote it; a reload reads it back.
  async farmSurvivesReload(browser, url) {
    const { page, errors } = await openPage(browser);
    await page.goto(url + query({ ...same, automation: 1, farm: farm('reload') }));
    await waitForFrame(page);
    check(await page.evaluate(() => window.lark.storage) === 'persistent', 'the page has persistent storage');
    await startFarm(page);
    check(await find(page, (o) => o.name === 'bangorder') !== undefined, 'Play leads to the farm');
    const before = await storeOf(page);
    await page.evaluate(() => window.lark.flush());
    const sync = await page.evaluate(() => window.lark.sync);
    const commits = await page.evaluate(() => window.lark.storeStats());
    console.log(`  ${sync.count} copies to IndexedDB, ${(sync.totalMs / Math.max(1, sync.count)).toFixed(1)} ms ` +
      `each on average, ${sync.maxMs.toFixed(1)} ms at most; ${commits.transactions} commits on the frame ` +
      `thread, ${(commits.totalMs / Math.max(1, commits.transactions)).toFixed(2)} ms each, ${commits.maxMs.toFixed(2)} ms at most`);
    check(sync.failures === 0 && sync.count > 0, 'every copy to IndexedDB succeeded');
    await page.reload();
    await waitForFrame(page);
    const after = await storeOf(page);
    const lost = Object.keys(before).filter((k) => JSON.stringify(before[k]) !== JSON.stringify(after[k]));
    check(Object.keys(before).length > 0 && lost.length === 0,
      `the reloaded page has the farm's ${Object.keys(before).length} keys as they were${lost.length ? ' (changed: ' + lost.join(', ') + ')' : ''}`);
    check(errors.length === 0, `no error in the console${errors.length ? ': ' + errors.join(' | ') : ''}`);
    await page.close();
  },

  // A browser that refuses storage: the farm runs in memory and the player is told so, once.
  async privateMode(browser, url) {
    const { page, errors } = await openPage(browser);
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { get() { return undefined; } });
    });
    await page.goto(url + query({ ...same, automation: 1, farm: farm('private') }));
    await waitForFrame(page);
    check(await page.evaluate(() => window.lark.storage) === 'memory', 'the page runs with the farm in memory');
    const told = 'This game cannot be saved: what you do now is lost when you quit.';
    const shown = async () => (await request(page, { cmd: 'scene' })).objects.filter((o) => o.active && o.text === told).length;
    await startFarm(page);
    check(await find(page, (o) => o.name === 'bangorder') !== undefined, 'the game plays');
    check(await shown() === 1, 'the player is told on the farm that it is not kept');
    await request(page, { cmd: 'wait', seconds: 10 });
    check(await shown() <= 1, 'and is told only once');
    check(errors.length === 0, `no error in the console${errors.length ? ': ' + errors.join(' | ') : ''}`);
    await page.close();
  },

  // A phone: the loading bar fills, the first touch starts the sound, taps press buttons, a seed dragged
  // onto a plot plants it, and two fingers zoom the farm.
  async touchSession(browser, url) {
    const { page, errors } = await openPage(browser, { width: 390, height: 844, scale: 3, touch: true });
    await page.goto(url + query({ lang: 'en', dev: 1, farm: farm('touch') }));
    await waitForFrame(page);
    check(await page.evaluate(() => window.lark.loaded) === 1, 'the loading bar filled as the data arrived');
    await frames(page, 5);
    const state = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    // Headless Chromium here lets a page's audio run before any gesture, whatever the autoplay policy
    // says; where it holds the sound back, the first touch must start it.
    console.log('  sound before any touch: ' + state);
    check(state === 'suspended' || state === 'running', 'the game opened its sound');
    // The first touch is the Play button: the menu shows no advert card on its own.
    await touchTap(page, await waitFor(page, 'the play button', (o) => o.name === 'btnPlay'));
    await page.waitForFunction(() => window.lark.soundStarted, { timeout: 5000 });
    check(await page.evaluate(() => Module.SDL2.audioContext.state) === 'running', 'the sound plays after the first touch');
    await waitFor(page, 'the farm', (o) => o.name === 'bangorder');
    check(true, 'tapping Play leads to the farm');
    await frames(page, 120);  // the farm fades in
    await touchTap(page, await waitFor(page, 'the skip button', (o) => o.name === 'devFreshStart'));
    await frames(page, 120);
    const skipped = await storeOf(page);
    check(skipped.huongdan === 1 && skipped.TutCompletd === 1, `a tap skips the tutorial (huongdan ${skipped.huongdan})`);

    const empty = (o) => o.name.startsWith('odat') && fieldsOf(o, 'OdatControll').ttodat === 'null' &&
      fieldsOf(o, 'OdatControll').loodat === 'Odat dat';
    // The new farm's first day brings the daily reward: its first slot taken by a tap.
    const daily = await find(page, (o) => o.name === 'btnDaily0');
    if (daily) {
      await touchTap(page, daily);
      await frames(page, 90);
    }
    if (process.env.LARK_WEB_SHOTS) await page.screenshot({ path: join(process.env.LARK_WEB_SHOTS, 'phone-farm.png') });
    const plot = await waitFor(page, 'an empty plot', empty);
    await touchTap(page, plot);
    const seed = await waitFor(page, 'the wheat seed', (o) => o.name === 'seed0');
    await touchDrag(page, await cssPoint(page, seed), await cssPoint(page, plot));
    await frames(page, 20);
    const planted = (await request(page, { cmd: 'scene' })).objects.find((o) => o.id === plot.id);
    check(fieldsOf(planted, 'OdatControll').ttodat !== 'null', `dragging the seed onto the plot plants it (${fieldsOf(planted, 'OdatControll').ttodat})`);

    await frames(page, 30);
    const before = (await request(page, { cmd: 'scene' })).objects.find((o) => o.id === plot.id).screenRect[2];
    await pinchOut(page, { x: 195, y: 500 }, 80);
    await frames(page, 30);
    const after = (await request(page, { cmd: 'scene' })).objects.find((o) => o.id === plot.id).screenRect[2];
    check(after > before * 1.2, `two fingers moving apart zoom in (a plot ${before.toFixed(0)} then ${after.toFixed(0)} reference pixels wide)`);
    if (process.env.LARK_WEB_SHOTS) await page.screenshot({ path: join(process.env.LARK_WEB_SHOTS, 'phone-390x844.png') });
    check(errors.length === 0, `no error in the console${errors.length ? ': ' + errors.join(' | ') : ''}`);
    await page.close();
  },

  // After one visit the page starts with the server gone: its worker kept every file.
  async offlineReload(browser) {
    const own = await serve(site, join(here, '..', 'serve.mjs'));
    try {
      const { page, errors } = await openPage(browser);
      await page.goto(own.url + query({ ...same, farm: farm('offline') }));
      await waitForFrame(page);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForFunction(async () => {
        const names = await caches.keys();
        if (!names.length) return false;
        const kept = await (await caches.open(names[0])).keys();
        return kept.length >= 9;
      }, { timeout: 30000, polling: 200 });
      check(true, 'the worker kept every file of the game');
      own.stop();
      await new Promise((r) => setTimeout(r, 300));
      const gone = await page.evaluate((u) => fetch(u + 'not-kept').then(() => 'answered', () => 'gone'), own.url);
      check(gone === 'gone', 'the server is gone');
      errors.splice(0);  // the browser's own line for that refused request
      await page.reload();
      await waitForFrame(page);
      check(true, 'the page starts again with no server');
      check(errors.length === 0, `no error in the console${errors.length ? ': ' + errors.join(' | ') : ''}`);
      await page.close();
    } finally {
      own.stop();
    }
  },

  // The farm downloaded from one page and picked from a file in another; a file that is no save changes
  // nothing and says why.
  async exportImport(browser, url) {
    const tmp = mkdtempSync(join(tmpdir(), 'lark-web-'));
    try {
      const cdp = await browser.target().createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: tmp });
      const a = await openPage(browser);
      await a.page.goto(url + query({ ...same, automation: 1, farm: farm('export') }));
      await waitForFrame(a.page);
      await startFarm(a.page);
      const farmA = await storeOf(a.page);
      await a.page.click('#farmfile');
      await a.page.click('#export');
      const saved = join(tmp, 'larkmeadow-farm.sqlite');
      for (let i = 0; i < 100 && !existsSync(saved); i++) await new Promise((r) => setTimeout(r, 100));
      check(existsSync(saved) && readFileSync(saved).subarray(0, 15).toString() === 'SQLite format 3',
        'Export downloads the farm as a save file');
      await a.page.close();

      const b = await openPage(browser);
      await b.page.goto(url + query({ ...same, automation: 1, farm: farm('import') }));
      await waitForFrame(b.page);
      const fresh = await storeOf(b.page);
      const pick = async (file) => {
        await b.page.click('#farmfile');
        const [chooser] = await Promise.all([b.page.waitForFileChooser(), b.page.click('#import')]);
        await chooser.accept([file]);
        await b.page.waitForFunction(() => document.getElementById('farmnote').textContent !== '', { timeout: 10000 });
        const said = await b.page.evaluate(() => document.getElementById('farmnote').textContent);
        await b.page.click('#farmfile');
        return said;
      };
      const junk = join(tmp, 'not-a-farm.sqlite');
      writeFileSync(junk, 'these bytes are no farm');
      const refused = await pick(junk);
      check(refused.startsWith('The farm was not imported: it is not a farm save'), `a file that is no save is refused ("${refused}")`);
      check(JSON.stringify(await storeOf(b.page)) === JSON.stringify(fresh), 'and the farm is as it was');
      const said = await pick(saved);
      check(said.startsWith('The farm is imported.'), `Import takes the file ("${said}")`);
      const differs = (farm) => Object.keys(farmA).filter((k) => JSON.stringify(farmA[k]) !== JSON.stringify(farm[k]));
      let lost = differs(await storeOf(b.page));
      check(lost.length === 0, `the page now plays the exported farm${lost.length ? ' (differs: ' + lost.join(', ') + ')' : ''}`);
      await b.page.evaluate(() => window.lark.flush());
      await b.page.reload();
      await waitForFrame(b.page);
      lost = differs(await storeOf(b.page));
      check(lost.length === 0, 'and still after a reload');
      check(b.errors.length === 0 && a.errors.length === 0, `no error in the console${[...a.errors, ...b.errors].join(' | ')}`);
      await b.page.close();
      await cdp.detach();
    } finally {
      rmSync(tmp, { recursive: true, force: true });
    }
  },
};

const browser = await launch();
const server = await serve(site, join(here, '..', 'serve.mjs'));
let failed = 0;
try {
  for (const [name, test] of Object.entries(tests)) {
    if (only.length && !only.includes(name)) continue;
    console.log(name);
    try {
      await test(browser, server.url);
    } catch (e) {
      failed++;
      console.log('  FAILED: ' + (e && e.stack || e));
    }
  }
} finally {
  await browser.close();
  server.stop();
}
console.log(failed ? `${failed} browser test(s) failed` : 'the browser tests pass');
process.exit(failed ? 1 : 0);
