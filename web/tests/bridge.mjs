#!/usr/bin/env node
// The browser build behind the desktop program's automation interface, so the same scripts drive both:
//   LARK_WEB_SITE=build-web/site web/tests/bridge.mjs --automation --data-dir DIR [--lang L] [--seed N] [--clock T]
// JSON lines on standard input go to the page's window.lark.request, its answers come back one per line.
// At quit (or the end of the input) the page is reloaded and its store must hold what it held before:
// the farm survives the browser's reload. The status is non-zero when it does not, or when the page
// reported an error.
import { createHash } from 'node:crypto';
import { dirname, join } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { launch, openPage, serve, waitForFrame } from './browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = process.env.LARK_WEB_SITE;
if (!site) {
  console.error('bridge: LARK_WEB_SITE must name the built site (scripts/web.sh writes build-web/site)');
  process.exit(2);
}
const query = new URLSearchParams();
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i++) {
  const a = argv[i];
  if (a === '--automation') query.set('automation', '1');
  else if (a === '--data-dir') query.set('farm', 'dir-' + createHash('sha256').update(argv[++i]).digest('hex').slice(0, 12));
  else if (['--lang', '--seed', '--clock', '--scene'].includes(a)) query.set(a.slice(2), argv[++i]);
  else {
    console.error(`bridge: ${a} is not passed to the page`);
    process.exit(2);
  }
}

const browser = await launch();
const server = await serve(site, join(here, '..', 'serve.mjs'));
const { page, errors } = await openPage(browser);
let status = 0;
const say = (line) => process.stderr.write('bridge: ' + line + '\n');

async function storeOf() {
  const answer = JSON.parse(await page.evaluate(() => window.lark.request('{"cmd":"store"}')));
  if (answer.error) throw new Error('the store request failed: ' + answer.error);
  return Object.fromEntries((answer.store || []).map((k) => [k.key, k.value]));
}

// before: the store as the session left it, read before its quit ended the session.
async function finish(before) {
  await page.evaluate(() => window.lark.flush());
  const sync = await page.evaluate(() => window.lark.sync);
  const commits = await page.evaluate(() => window.lark.storeStats());
  say(`${commits.transactions} commits on the frame thread, ${(commits.totalMs / Math.max(1, commits.transactions)).toFixed(2)} ms ` +
    `each, ${commits.maxMs.toFixed(2)} ms at most; ${sync.count} copies to IndexedDB, ` +
    `${(sync.totalMs / Math.max(1, sync.count)).toFixed(1)} ms each, ${sync.maxMs.toFixed(1)} ms at most`);
  await page.reload();
  await waitForFrame(page);
  const after = await storeOf();
  const changed = Object.keys(before).filter((k) => JSON.stringify(before[k]) !== JSON.stringify(after[k]));
  if (Object.keys(before).length === 0 || changed.length) {
    say(`FAILED: after a reload the farm is not as it was (changed: ${changed.join(', ') || 'the store is empty'})`);
    status = 1;
  } else {
    say(`the farm survives a reload (${Object.keys(before).length} keys as they were)`);
  }
  if (errors.length) {
    say('FAILED: the page reported: ' + errors.join(' | '));
    status = 1;
  }
  await browser.close();
  server.stop();
  process.exit(status);
}

try {
  await page.goto(server.url + '?' + query.toString());
  await waitForFrame(page);
} catch (e) {
  say('the page did not start: ' + e.message);
  await browser.close();
  server.stop();
  process.exit(1);
}

const lines = createInterface({ input: process.stdin });
let quitting = false;
let before = null;
for await (const line of lines) {
  if (!line.trim()) continue;
  if (/"cmd"\s*:\s*"quit"/.test(line)) before = await storeOf();
  const answer = await page.evaluate((l) => window.lark.request(l), line);
  if (process.env.LARK_BRIDGE_TRACE) say(`${line} -> ${answer}`);
  process.stdout.write(answer + '\n');
  let cmd = null;
  try {
    cmd = JSON.parse(line).cmd;
  } catch {
    // the page answered the malformed line with an error
  }
  if (cmd === 'quit') {
    quitting = true;
    break;
  }
}
if (!quitting) {
  say('the input ended');
  before = await storeOf();
  await page.evaluate(() => window.Module._lark_commit());
}
await finish(before);
