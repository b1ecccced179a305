// The browser build as a phone meets it, measured from the outside in
// headless Chromium, served by the README's server (scripts/serve-web.py,
// which sends the build's compressed copies):
//   - the page's weight: each file raw, gzip -9 and brotli, and the bytes a
//     first visit really downloads;
//   - time to the first interactive frame (the game's finished first screen
//     on show, performance.now() from navigation start) as a phone (390 x 844
//     at pixel ratio 3): a first visit on the loopback server, with where the
//     time went (downloads, compile, data, the game's start), a first visit
//     over a throttled network (10 Mbit/s down and up, 60 ms round trip,
//     Chromium's own network emulation), and a return visit (the offline copy);
//   - a still puzzle: animation frames a second and the whole browser's CPU
//     (every process of it, from /proc) against a static page;
//   - a 19.5:9 screen: the share of its rows that are dark bands.
// Build first (scripts/build-web.sh), and tests/web's npm install for
// playwright-core:
//   node bench/web_load.mjs [WEB_BUILD_DIR] [RUNS]        (default build-web 5)
//   THROTTLED_RUNS=N (default 3), IDLE_SECONDS=S (default 10)
import { readFileSync, readdirSync, existsSync } from 'node:fs';
import { gzipSync, brotliCompressSync, constants } from 'node:zlib';
import path from 'node:path';
import { servePage, launch, PHONE, waitForGame, decodePng } from '../tests/web/harness.mjs';

const dir = process.argv[2] || 'build-web';
const runs = Number(process.argv[3] || 5);
const throttledRuns = Number(process.env.THROTTLED_RUNS || 3);
const idleSeconds = Number(process.env.IDLE_SECONDS || 10);
const KiB = (n) => `${(n / 1024).toFixed(0)} KiB`;
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2; };
const ms = (xs) => `median ${median(xs).toFixed(0)} ms (${xs.map((x) => x.toFixed(0)).join(', ')})`;

// -- weight ----------------------------------------------------------------------------
const page = ['index.html', 'quizzlewick.js', 'quizzlewick.wasm', 'quizzlewick.data', 'sw.js',
              'manifest.webmanifest', 'icon-192.png', 'icon-512.png', 'privacy.html'].filter((f) => existsSync(path.join(dir, f)));
let raw = 0, gz = 0, br = 0;
console.log(`${'file'.padEnd(22)} ${'raw'.padStart(10)} ${'gzip -9'.padStart(10)} ${'brotli'.padStart(10)}`);
for (const f of page) {
  const body = readFileSync(path.join(dir, f));
  const g = gzipSync(body, { level: 9 }).length;
  const b = brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: body.length } }).length;
  raw += body.length; gz += g; br += b;
  console.log(`${f.padEnd(22)} ${KiB(body.length).padStart(10)} ${KiB(g).padStart(10)} ${KiB(b).padStart(10)}`);
}
console.log(`${'total'.padEnd(22)} ${KiB(raw).padStart(10)} ${KiB(gz).padStart(10)} ${KiB(br).padStart(10)}`);
const precompressed = readdirSync(dir).some((f) => f.endsWith('.gz'));
if (!precompressed) console.log('(this build has no compressed copies: the server sends it raw)');

// -- the browser's processes -------------------------------------------------------------
const ticksPerSecond = 100;  // USER_HZ on Linux
function cpuOfTree(root) {
  const parent = new Map(), ticks = new Map();
  for (const p of readdirSync('/proc')) {
    if (!/^\d+$/.test(p)) continue;
    try {
      const stat = readFileSync(`/proc/${p}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(p), Number(f[1]));
      ticks.set(Number(p), Number(f[11]) + Number(f[12]));
    } catch { /* gone */ }
  }
  let sum = 0;
  for (const [pid, t] of ticks) {
    for (let q = pid; q > 1; q = parent.get(q) || 0) if (q === root) { sum += t; break; }
  }
  return sum / ticksPerSecond;
}

const server = await servePage(dir);
const browser = await launch();
// Chromium is a child of this process (the server is too, but not a browser).
const browserPid = readdirSync('/proc').filter((p) => /^\d+$/.test(p)).map(Number).find((p) => {
  try {
    const stat = readFileSync(`/proc/${p}/stat`, 'utf8');
    return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]) === process.pid &&
           /chrom/i.test(readFileSync(`/proc/${p}/cmdline`, 'utf8'));
  } catch { return false; }
}) || 0;

async function visit(context, throttled) {
  const tab = await context.newPage();
  if (throttled) {
    const cdp = await context.newCDPSession(tab);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 60,
                                                         downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 });
  }
  const from = server.requests.length;
  await tab.goto(server.url + '?ads=off');
  await waitForGame(tab, 120000);
  const times = await tab.evaluate(() => {
    const t = { ...(Module.qwTimes || {}), firstFrame: window.qwFirstFrameMs };
    for (const e of performance.getEntriesByType('resource')) {
      const name = new URL(e.name).pathname.split('/').pop();
      // The first answer: the offline copy reads the files again later, from the browser's cache.
      if (/^quizzlewick\.(js|wasm|data)$/.test(name) && !(name in t)) t[name] = e.responseEnd;
    }
    return t;
  });
  return { tab, times, bytes: server.requests.slice(from).reduce((n, r) => n + r.bytes, 0) };
}

// -- first and return visits ----------------------------------------------------------------
const first = [], again = [], firstBytes = [];
const steps = {};
for (let i = 0; i < runs; i++) {
  const context = await browser.newContext(PHONE);
  const { tab, times, bytes } = await visit(context, false);
  first.push(times.firstFrame);
  firstBytes.push(bytes);
  for (const [k, v] of Object.entries(times)) (steps[k] ||= []).push(v);
  if (await tab.evaluate(() => 'serviceWorker' in navigator)) {
    // The offline copy is complete (the page's own, or the old worker's install).
    await tab.waitForFunction(() => !Module.qwPage.offline || ['ready', 'failed', 'unavailable'].includes(Module.qwPage.offline.state),
                              null, { timeout: 60000 });
    await tab.evaluate(() => navigator.serviceWorker.ready);
    await tab.waitForTimeout(500);
  }
  await tab.reload();
  await waitForGame(tab);
  again.push(await tab.evaluate(() => window.qwFirstFrameMs));
  await context.close();
}
console.log(`first visit downloads:                 ${(median(firstBytes) / 1048576).toFixed(2)} MiB (${(median(firstBytes) / 1e6).toFixed(1)} MB)`);
console.log(`first interactive frame, first visit:  ${ms(first)}`);
const order = ['quizzlewick.js', 'quizzlewick.data', 'quizzlewick.wasm', 'compiled', 'data', 'instantiated', 'unpacked', 'main',
               'session', 'scene', 'started', 'drawn', 'firstFrame'];
const label = { 'quizzlewick.js': 'script downloaded', 'quizzlewick.wasm': 'program downloaded', compiled: 'program compiled',
                'quizzlewick.data': 'data downloaded', data: 'data in memory', instantiated: 'program instantiated',
                unpacked: 'data unpacked into files', main: 'runtime ready, main() starts',
                session: 'store and services open', scene: 'main scene loaded', started: 'first screen settled',
                drawn: 'first frame drawn', firstFrame: 'first frame on screen' };
for (const k of order) if (steps[k]) console.log(`  ${label[k].padEnd(38)} at ${median(steps[k]).toFixed(0).padStart(5)} ms`);
console.log(`first interactive frame, return visit: ${ms(again)}`);

const slow = [];
for (let i = 0; i < throttledRuns; i++) {
  const context = await browser.newContext(PHONE);
  slow.push((await visit(context, true)).times.firstFrame);
  await context.close();
}
if (throttledRuns) console.log(`first frame, 10 Mbit/s, 60 ms round trip: ${ms(slow)}`);

// -- a still puzzle against a static page ------------------------------------------------------
async function idle(tab) {
  await tab.waitForTimeout(3000);  // the first screen's own motion is over
  const f0 = await tab.evaluate(() => window.qwAnimationFrames), c0 = cpuOfTree(browserPid), t0 = Date.now();
  await tab.waitForTimeout(idleSeconds * 1000);
  const f1 = await tab.evaluate(() => window.qwAnimationFrames), c1 = cpuOfTree(browserPid), t = (Date.now() - t0) / 1000;
  return { fps: (f1 - f0) / t, cpu: (100 * (c1 - c0)) / t };
}
const countFrames = () => {
  window.qwAnimationFrames = 0;
  const ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (f) => { window.qwAnimationFrames++; return ask(f); };
};
{
  const context = await browser.newContext(PHONE);
  await context.addInitScript(countFrames);
  const tab = await context.newPage();
  await tab.setContent('<!doctype html><body style="margin:0;background:#2e2a4f;color:#fff;font:20px sans-serif">' +
                       '<h1>A static page</h1><p>Text and nothing that moves.</p></body>');
  const still = await idle(tab);
  await tab.goto(server.url + '?ads=off');
  await waitForGame(tab);
  const game = await idle(tab);
  // The music plays on through the page's audio (mixed on the page's main
  // thread); the same puzzle with its sound suspended shows what the rest costs.
  const quiet = await tab.evaluate(() => {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    return audio ? audio.suspend().then(() => true) : false;
  });
  const silent = quiet ? await idle(tab) : null;
  console.log(`a still puzzle (${idleSeconds} s): ${game.fps.toFixed(1)} animation frames/s, the browser at ${game.cpu.toFixed(1)} % ` +
              'of a core' + (silent ? `, ${silent.cpu.toFixed(1)} % with the sound suspended` : '') +
              `; a static page: ${still.fps.toFixed(1)} frames/s, ${still.cpu.toFixed(1)} %` + (browserPid ? '' : ' (no process to read)'));
  await context.close();
}

// -- a 19.5:9 screen --------------------------------------------------------------------------
{
  const context = await browser.newContext({ viewport: { width: 390, height: 845 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  const tab = await context.newPage();
  await tab.goto(server.url + '?ads=off');
  await waitForGame(tab);
  await tab.waitForTimeout(1500);
  const png = decodePng(await tab.screenshot());
  // A band: a row wholly of the renderer's letterbox colour or the page's own background.
  const dark = [[18, 18, 24], [46, 42, 79]];
  let bands = 0;
  for (let y = 0; y < png.height; y++) {
    let flat = true;
    for (let x = 0; x < png.width && flat; x += 3) {
      const p = png.at(x, y);
      flat = dark.some((d) => d.every((v, i) => Math.abs(v - p[i]) <= 3));
    }
    if (flat) bands++;
  }
  console.log(`a 19.5:9 screen (390 x 845): ${(100 * bands / png.height).toFixed(1)} % of its rows are dark bands`);
  await context.close();
}

await browser.close();
await server.close();
