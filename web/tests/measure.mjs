// Figures of the browser build: compressed download, page start to first frame, and the drawn frame's
// cost left alone on a fresh farm (every frame drawn in full), as bench/window.sh measures the desktop's.
//   LARK_NODE_MODULES=... node web/tests/measure.mjs SITE [SECONDS]
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launch, openPage, serve, waitForFrame } from './browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = process.argv[2];
const seconds = Number(process.argv[3] || 10);
let raw = 0, packed = 0;
for (const f of readdirSync(site)) {
  const bytes = readFileSync(join(site, f));
  const z = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  packed += z;
  console.log(`${f}: ${(bytes.length / 1e6).toFixed(2)} MB, ${(z / 1e6).toFixed(2)} MB gzipped`);
}
console.log(`download: ${(raw / 1e6).toFixed(2)} MB, ${(packed / 1e6).toFixed(2)} MB gzipped`);

const browser = await launch();
const server = await serve(site, join(here, '..', 'serve.mjs'));
const starts = [];
for (let i = 0; i < 3; i++) {
  const { page } = await openPage(browser);
  await page.goto(server.url + `?farm=measure-start-${i}`);
  starts.push(await waitForFrame(page));
  await page.close();
}
console.log(`page start to first frame: ${starts.map((m) => m.toFixed(0)).join(', ')} ms`);
const { page } = await openPage(browser);
await page.goto(server.url + '?redraw=1&farm=measure-frame');
await waitForFrame(page);
await new Promise((r) => setTimeout(r, 3000));
const a = await page.evaluate(() => window.lark.frameTotals());
await new Promise((r) => setTimeout(r, seconds * 1000));
const b = await page.evaluate(() => window.lark.frameTotals());
const n = b.frames - a.frames;
console.log(`drawn frame, 1280 x 720, every frame drawn in full: ${((b.drawMs - a.drawMs) / n).toFixed(2)} ms to draw, ` +
  `${((b.stepMs - a.stepMs) / n).toFixed(2)} ms to step, over ${n} frames`);
await browser.close();
server.stop();
