// A first visit as a phone makes it, from the README's server
// (scripts/serve-web.py): every file of the page is fetched once, compressed
// (brotli, or gzip for a browser without it), the offline copy is taken from
// what the page already has, and the game then starts with no network.
//   node first_visit_test.mjs WEB_BUILD_DIR
import path from 'node:path';
import { existsSync } from 'node:fs';
import { checkWebBuild, servePage, launch, PHONE, waitForGame, fail } from './harness.mjs';

const [webDir] = process.argv.slice(2);
if (!webDir) fail('usage: first_visit_test.mjs WEB_BUILD_DIR');
await checkWebBuild(webDir);

const server = await servePage(webDir);
const browser = await launch();
try {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  await page.goto(server.url + '?ads=off');
  await waitForGame(page);
  await page.waitForFunction(() => ['ready', 'failed', 'unavailable'].includes(Module.qwPage.offline.state), null,
                             { timeout: 30000 });
  const offline = await page.evaluate(() => Module.qwPage.offline);
  if (offline.state !== 'ready') fail(`the offline copy was not taken: ${offline.state} ${offline.error}`);
  await page.evaluate(() => navigator.serviceWorker.ready);
  // Anything late (an icon, the worker's own checks) has had its chance.
  await page.waitForTimeout(1500);

  // The icons are the browser's own business (a tab's icon, the install
  // icons of the manifest), each fetched by it into a cache of its own.
  const seen = new Map();
  for (const r of server.requests) if (!/\.png$/.test(r.path)) seen.set(r.path, [...(seen.get(r.path) || []), r]);
  const twice = [...seen].filter(([, rs]) => rs.length > 1).map(([p, rs]) => `${p} ${rs.length} times`);
  if (process.env.QW_WEB_VERBOSE) console.log(server.requests.map((r) => `${r.target} ${r.status} ${r.encoding} ${r.bytes}`).join('\n'));
  if (twice.length) fail(`a first visit fetched files more than once: ${twice.join(', ')}`);
  for (const must of ['/', '/quizzlewick.js', '/quizzlewick.wasm', '/quizzlewick.data', '/sw.js']) {
    if (!seen.has(must)) fail(`a first visit never fetched ${must} (requests: ${[...seen.keys()].join(' ')})`);
  }
  // Chromium takes brotli: where the build wrote a .br copy, that copy is what comes.
  for (const big of ['/quizzlewick.js', '/quizzlewick.wasm', '/quizzlewick.data']) {
    const r = seen.get(big)[0];
    const want = existsSync(path.join(webDir, big + '.br')) ? 'br' : 'gzip';
    if (r.encoding !== want) fail(`${big} came as ${r.encoding} (${r.bytes} bytes), not ${want}`);
    if (!/[?&]v=[0-9a-f]{16}/.test(r.target)) fail(`${big} was fetched without the build's stamp (${r.target})`);
  }
  const bytes = server.requests.reduce((n, r) => n + r.bytes, 0);
  if (bytes > 3 * 1024 * 1024) fail(`a first visit took ${bytes} bytes, more than 3 MiB`);

  // The offline copy: the same files, from the cache alone.
  const before = server.requests.length;
  await context.setOffline(true);
  await page.reload();
  await waitForGame(page);
  await context.setOffline(false);
  if (server.requests.length !== before) fail('the offline start still reached the server');

  // A browser without brotli gets gzip; one that takes neither, the raw file.
  const gz = await fetch(server.url + 'quizzlewick.data', { headers: { 'accept-encoding': 'gzip' } });
  if (gz.headers.get('content-encoding') !== 'gzip') fail(`gzip asked, ${gz.headers.get('content-encoding')} sent`);
  const raw = await fetch(server.url + 'quizzlewick.wasm', { headers: { 'accept-encoding': 'identity' } });
  if (raw.headers.get('content-encoding') || raw.headers.get('content-type') !== 'application/wasm')
    fail(`a plain request got ${raw.headers.get('content-encoding')} as ${raw.headers.get('content-type')}`);
  await raw.arrayBuffer();
  await gz.arrayBuffer();

  const real = problems.filter((p) => !/GL Driver|ScriptProcessorNode/.test(p));
  if (real.length) fail(`the page reported: ${real.join(' | ')}`);
  console.log(`PASSED: a first visit fetched ${seen.size} files once each, ${(bytes / 1048576).toFixed(2)} MiB ` +
              'compressed; the offline copy came from them and starts the game with no network');
} finally {
  await browser.close();
  await server.close();
}
