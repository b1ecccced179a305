// What the browser tests share: a static server for the web build (and the
// playthrough scripts under /play/), headless Chromium through playwright-core,
// and touches sent as real touch events. A missing browser, driver or build
// ends the test as skipped (exit 77) with one line saying what is missing.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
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

export async function launch() {
  const chromium = findChromium();
  if (!chromium) skip('no Chromium found on PATH (install chromium, or set QW_CHROMIUM)');
  let playwright;
  try {
    playwright = await import('playwright-core');
  } catch {
    skip('playwright-core is not installed (npm install --no-package-lock in tests/web)');
  }
  return playwright.chromium.launch({
    executablePath: chromium,
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--use-gl=swiftshader', '--enable-unsafe-swiftshader'],
  });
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
