// Page weight and time to the first interactive frame of the browser build in
// headless Chromium, as a phone (390 x 844 at pixel ratio 3): the first visit
// (nothing cached) and a return visit (the offline copy in the service
// worker's cache). The first interactive frame is the game's first finished
// screen on show (performance.now() from navigation start, window.qwFirstFrameMs).
//   node bench/web_load.mjs [WEB_BUILD_DIR] [RUNS]     (from tests/web, for its playwright-core)
import { readdirSync, statSync, readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import path from 'node:path';
import { serve, launch, PHONE, waitForGame } from '../tests/web/harness.mjs';

const dir = process.argv[2] || 'build-web';
const runs = Number(process.argv[3] || 5);
const page = ['index.html', 'quizzlewick.js', 'quizzlewick.wasm', 'quizzlewick.data', 'sw.js',
              'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];
let total = 0, totalGz = 0;
for (const f of page) {
  const body = readFileSync(path.join(dir, f));
  const gz = gzipSync(body, { level: 9 }).length;
  total += body.length; totalGz += gz;
  console.log(`${f.padEnd(22)} ${(body.length / 1024).toFixed(0).padStart(7)} KiB  gzip ${(gz / 1024).toFixed(0).padStart(7)} KiB`);
}
console.log(`${'total'.padEnd(22)} ${(total / 1024).toFixed(0).padStart(7)} KiB  gzip ${(totalGz / 1024).toFixed(0).padStart(7)} KiB`);

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const server = await serve(dir, [dir]);
const browser = await launch();
const first = [], again = [];
for (let i = 0; i < runs; i++) {
  const context = await browser.newContext(PHONE);
  const tab = await context.newPage();
  await tab.goto(server.url + '?ads=off');
  await waitForGame(tab);
  first.push(await tab.evaluate(() => window.qwFirstFrameMs));
  await tab.evaluate(() => navigator.serviceWorker.ready);
  await tab.reload();
  await waitForGame(tab);
  again.push(await tab.evaluate(() => window.qwFirstFrameMs));
  await context.close();
}
console.log(`first interactive frame, first visit:  median ${median(first).toFixed(0)} ms (${first.map((x) => x.toFixed(0)).join(', ')})`);
console.log(`first interactive frame, return visit: median ${median(again).toFixed(0)} ms (${again.map((x) => x.toFixed(0)).join(', ')})`);
await browser.close();
await server.close();
