// What the browser tests share: a static server for the web build (and the
// playthrough scripts under /play/), headless Chromium through playwright-core,
// and touches sent as real touch events. A missing browser, driver or build
// ends the test as skipped (exit 77) with one line saying what is missing.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { execFileSync, spawn } from 'node:child_process';
import { inflateSync } from 'node:zlib';
import path from 'node:path';

export const SKIP = 77;

export function skip(why) {
  console.log(`SKIPPED: ${why}`);
  process.exit(SKIP);
}

export function fail(why) {
  console.error(`FAILED: ${why}`);
  process.exit(1);
}

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json', '.play': 'text/plain; charset=utf-8',
};

// Serves `root` at / and the scripts of `playDirs` (the first that has the
// file) at /play/, on a free loopback port.
export async function serve(root, playDirs) {
  const server = createServer(async (req, res) => {
    try {
      const url = new URL(req.url, 'http://localhost');
      let rel = decodeURIComponent(url.pathname);
      let bases = [root];
      if (rel.startsWith('/play/')) { bases = playDirs; rel = rel.slice('/play'.length); }
      if (rel.endsWith('/')) rel += 'index.html';
      let body = null, file = '';
      for (const base of bases) {
        file = path.join(path.resolve(base), path.normalize(rel));
        if (!file.startsWith(path.resolve(base) + path.sep)) throw new Error('outside');
        try { body = await readFile(file); break; } catch { /* the next folder */ }
      }
      if (!body) throw new Error('missing');
      res.writeHead(200, { 'content-type': TYPES[path.extname(file)] || 'application/octet-stream',
                           'content-length': body.length, 'cache-control': 'no-cache' });
      res.end(body);
    } catch (e) {
      res.writeHead(404, { 'content-type': 'text/plain' });
      res.end('not found');
    }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((ok) => server.close(ok)) };
}

// The README's own server (scripts/serve-web.py, with the compressed copies)
// on a free loopback port, noting every request it answers: { path, status,
// encoding, bytes }. serveAt() starts it again on the same port over another
// folder, as a new release replaces the files.
export async function servePage(dir) {
  const script = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../scripts/serve-web.py');
  const requests = [];
  let child = null, port = 0;
  async function start(folder) {
    // A group of its own, so that it goes with the test whatever way the test ends.
    child = spawn(process.env.QW_PYTHON || '/usr/bin/python3', [script, '--dir', folder, '--port', String(port), '--log-requests'],
                  { stdio: ['ignore', 'pipe', 'inherit'], detached: true });
    const pid = child.pid;
    process.once('exit', () => { try { process.kill(-pid); } catch { /* gone already */ } });
    let pending = '';
    const ready = new Promise((ok, no) => {
      child.on('exit', (code) => no(new Error(`serve-web.py ended (${code})`)));
      child.stdout.on('data', (chunk) => {
        pending += chunk;
        let nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
          const line = pending.slice(0, nl);
          pending = pending.slice(nl + 1);
          const m = /^serve-web: http:\/\/[^:]+:(\d+)\//.exec(line);
          if (m) { port = Number(m[1]); ok(); continue; }
          const [method, target, status, encoding, bytes] = line.split(' ');
          if (method && target) {
            requests.push({ method, path: new URL(target, 'http://x').pathname, target, status: Number(status),
                            encoding, bytes: Number(bytes) });
          }
        }
      });
    });
    await ready;
  }
  async function stop() {
    if (!child) return;
    const c = child;
    child = null;
    c.removeAllListeners('exit');
    const done = new Promise((ok) => c.once('exit', ok));
    try { process.kill(-c.pid); } catch { c.kill(); }
    await done;
  }
  await start(dir);
  return {
    get url() { return `http://127.0.0.1:${port}/`; },
    requests,
    serveAt: async (folder) => { await stop(); await start(folder); },
    close: stop,
  };
}

// Finds Chromium: QW_CHROMIUM, else the first of the usual names on PATH.
export function findChromium() {
  if (process.env.QW_CHROMIUM) return existsSync(process.env.QW_CHROMIUM) ? process.env.QW_CHROMIUM : null;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim() || null;
    } catch { /* not this one */ }
  }
  return null;
}

export async function checkWebBuild(dir) {
  for (const f of ['index.html', 'quizzlewick.js', 'quizzlewick.wasm', 'quizzlewick.data']) {
    try { await stat(path.join(dir, f)); } catch {
      skip(`no web build in ${dir} (${f} is missing): run scripts/build-web.sh`);
    }
  }
}

const CHROMIUM_ARGS = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                       '--disable-component-update', '--disable-sync', '--use-gl=swiftshader', '--enable-unsafe-swiftshader'];

async function chromiumDriver() {
  const chromium = findChromium();
  if (!chromium) skip('no Chromium found on PATH (install chromium, or set QW_CHROMIUM)');
  let playwright;
  try {
    playwright = await import('playwright-core');
  } catch {
    skip('playwright-core is not installed (npm install --no-package-lock in tests/web)');
  }
  return { chromium, driver: playwright.chromium };
}

export async function launch() {
  const { chromium, driver } = await chromiumDriver();
  return driver.launch({ executablePath: chromium, headless: true, args: CHROMIUM_ARGS });
}

// A browser with a profile on disk (`dir`), as a player's is: what the page
// keeps there outlives the browser. The context is the browser; closing it quits.
export async function launchProfile(dir, contextOptions) {
  const { chromium, driver } = await chromiumDriver();
  return driver.launchPersistentContext(dir, { executablePath: chromium, headless: true, args: CHROMIUM_ARGS,
                                               ...contextOptions });
}

// A phone-like page: 390 x 844 CSS pixels at pixel ratio 3, with touch.
export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// Touches through the DevTools protocol, as a phone's touch screen sends them.
// Positions are in the game's 1080 x 1920 reference frame, placed into the
// page's letterbox the way the game places its canvas.
export class Finger {
  constructor(page, cdp) { this.page = page; this.cdp = cdp; }

  static async on(page) { return new Finger(page, await page.context().newCDPSession(page)); }

  async toPage([x, y]) {
    const { width, height } = this.page.viewportSize();
    const scale = Math.min(width / 1080, height / 1920);
    return { x: (width - 1080 * scale) / 2 + x * scale, y: (height - 1920 * scale) / 2 + y * scale };
  }

  // A touch event at a point of the page (none for touchEnd).
  async touch(type, onPage) {
    const points = onPage ? [{ ...onPage, id: 1, radiusX: 4, radiusY: 4, force: 1 }] : [];
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  }

  // A tap at a point of the game's frame, or at { x, y } of the page.
  async tap(at) {
    await this.touch('touchStart', Array.isArray(at) ? await this.toPage(at) : at);
    await this.page.waitForTimeout(60);
    await this.touch('touchEnd');
  }

  // A finger pressed at `from`, moved in steps to `to` over `seconds`, lifted.
  async drag(from, to, seconds = 0.5) {
    const steps = Math.max(2, Math.round(seconds * 30));
    await this.touch('touchStart', await this.toPage(from));
    for (let i = 1; i <= steps; i++) {
      const t = i / steps;
      await this.page.waitForTimeout((seconds * 1000) / steps);
      await this.touch('touchMove', await this.toPage([from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]));
    }
    await this.touch('touchEnd');
  }
}

// Waits until the game's first frame is on screen; the page's load time.
export async function waitForGame(page, timeoutMs = 60000) {
  await page.waitForFunction(() => window.qwFirstFrameMs !== undefined || /could not|stopped/.test(document.getElementById('status')?.textContent || ''),
                             null, { timeout: timeoutMs });
  const status = await page.evaluate(() => document.getElementById('status').textContent);
  if (/could not|stopped/.test(status)) fail(`the page says: ${status}`);
}

// A PNG (8-bit RGB or RGBA, as Chromium's screenshots are) as
// { width, height, at(x, y) -> [r, g, b] }.
export function decodePng(buffer) {
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at), type = buffer.toString('ascii', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) throw new Error('an unusual PNG');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat)), stride = width * channels, px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? px[y * stride + i - channels] : 0, b = y ? px[(y - 1) * stride + i] : 0;
      const c = i >= channels && y ? px[(y - 1) * stride + i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      px[y * stride + i] = v & 255;
    }
  }
  return { width, height, at: (x, y) => [...px.subarray(y * stride + x * channels, y * stride + x * channels + 3)] };
}

// The game on a page, as the phone tests reach it: where things that take
// presses sit, the store's values, and a store brought to a point by a
// set-up script (tests/web/seed_*.play) before the game opens on it.
export class Game {
  constructor(page, url) { this.page = page; this.url = url; }

  async pointNow(name) {
    const at = await this.page.evaluate((n) => Module.qwPage.pressPoint(n), name);
    return at && { x: at[0], y: at[1] };
  }

  async pointOf(name, seconds = 10) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      const at = await this.pointNow(name);
      if (at) return at;
      if (Date.now() > deadline) fail(`nothing named "${name}" takes presses`);
      await this.page.waitForTimeout(200);
    }
  }

  // Waits until nothing of that name takes presses (a panel has closed).
  async gone(name, what, seconds = 10) {
    const deadline = Date.now() + seconds * 1000;
    while (await this.pointNow(name)) {
      if (Date.now() > deadline) fail(`${what}: "${name}" still takes presses`);
      await this.page.waitForTimeout(200);
    }
  }

  pref(key) { return this.page.evaluate((k) => Module.qwPage.prefInt(k, 0), key); }

  async until(key, value, what, seconds = 20) {
    const deadline = Date.now() + seconds * 1000;
    let got;
    while ((got = await this.pref(key)) !== value) {
      if (Date.now() > deadline) fail(`${what}: ${key} is ${got}, expected ${value}`);
      await this.page.waitForTimeout(200);
    }
  }

  async seed(script, query = '?ads=off') {
    await this.page.goto(`${this.url}?play=${script}&data=keep&ads=off`);
    await this.page.waitForFunction(() => window.qwPlay && window.qwPlay.exitCode !== null, null, { timeout: 60000 });
    const played = await this.page.evaluate(() => window.qwPlay);
    if (played.exitCode !== 0) fail(`the set-up script ${script} failed: ${played.err.join(' | ')}`);
    await this.page.waitForFunction(() => Module.qwPage.saved(), null, { timeout: 10000 });
    await this.page.goto(this.url + query);
    await waitForGame(this.page);
  }
}

// For a page's init script: a visual viewport the test shrinks as an opening
// on-screen keyboard shrinks it (window.qwKeyboard(height); headless
// Chromium has no such keyboard), and a note of the event being handled
// whenever the page reaches the clipboard (window.qwClipboardCalls), since a
// phone's browser allows that only inside the player's gesture.
export function phoneShims() {
  const viewport = new EventTarget();
  let keyboard = 0;
  Object.defineProperties(viewport, {
    width: { get: () => window.innerWidth }, height: { get: () => window.innerHeight - keyboard },
    offsetLeft: { get: () => 0 }, offsetTop: { get: () => 0 }, pageLeft: { get: () => 0 }, pageTop: { get: () => 0 },
    scale: { get: () => 1 },
  });
  Object.defineProperty(window, 'visualViewport', { configurable: true, get: () => viewport });
  window.qwKeyboard = (height) => { keyboard = height; viewport.dispatchEvent(new Event('resize')); };
  window.qwClipboardCalls = [];
  const note = (what) => window.qwClipboardCalls.push({ what, during: window.event ? window.event.type : 'no event' });
  const exec = document.execCommand.bind(document);
  document.execCommand = (command, ...rest) => { if (command === 'copy') note('copy'); return exec(command, ...rest); };
  if (navigator.clipboard) {
    const read = navigator.clipboard.readText.bind(navigator.clipboard);
    navigator.clipboard.readText = () => { note('read'); return read(); };
  }
}

// A phone's page of the game (PHONE, touch), with its game, a finger and the
// time in seconds to wait; `clipboard` grants the clipboard, `shims` adds
// phoneShims. What the page reports is kept: every console line in `logged`,
// page errors and console errors in `problems`; `failOnProblems()` fails on
// any but the GL driver's and the old audio node's warnings.
export async function openPhonePage(browser, serverUrl, { clipboard = false, shims = false } = {}) {
  const context = await browser.newContext(PHONE);
  if (clipboard) await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: serverUrl });
  if (shims) await context.addInitScript(phoneShims);
  const page = await context.newPage();
  const problems = [], logged = [];
  page.on('pageerror', (e) => problems.push(e.message));
  page.on('console', (m) => { logged.push(m.text()); if (m.type() === 'error') problems.push(m.text()); });
  const failOnProblems = () => {
    const real = problems.filter((p) => !/GL Driver|ScriptProcessorNode/.test(p));
    if (real.length) fail(`the page reported: ${real.join(' | ')}`);
  };
  return { context, page, game: new Game(page, serverUrl), finger: await Finger.on(page),
           wait: (s) => page.waitForTimeout(s * 1000), logged, failOnProblems };
}
