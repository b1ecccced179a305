// A new release over an old one, as a player meets it: build A is served and
// played (a puzzle solved, a setting changed, the offline copy taken), the
// server's files are replaced by build B (the same page with one change, so
// a new stamp on every file), and a reload runs B whole, with the progress
// and the setting kept and only B's files left in the offline copy. A page
// whose files come from two builds does not start and says so, and the
// progress stays where it was.
//   node update_test.mjs WEB_BUILD_DIR
import path from 'node:path';
import os from 'node:os';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { checkWebBuild, servePage, launch, PHONE, Finger, waitForGame, fail } from './harness.mjs';

const [webDir] = process.argv.slice(2);
if (!webDir) fail('usage: update_test.mjs WEB_BUILD_DIR');
await checkWebBuild(webDir);
const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

// Build A is the build as it is; B is A finished again from a page with one
// line more, as the next release would be.
const tmp = mkdtempSync(path.join(os.tmpdir(), 'qw-update-'));
const served = (f) => /^(index\.html|sw\.js|quizzlewick\.|manifest\.webmanifest|icon-|privacy\.html|build-stamp)/.test(f);
const A = path.join(tmp, 'A'), B = path.join(tmp, 'B'), mixed = path.join(tmp, 'mixed'), web = path.join(tmp, 'web');
cpSync(webDir, A, { recursive: true, filter: (f) => f === webDir || served(path.basename(f)) });
cpSync(A, B, { recursive: true });
cpSync(path.join(source, 'web'), web, { recursive: true });
writeFileSync(path.join(web, 'index.html'), readFileSync(path.join(web, 'index.html'), 'utf8') + '<!-- the next release -->\n');
execFileSync(process.env.QW_PYTHON || '/usr/bin/python3', [path.join(source, 'scripts/web/page.py'), B, '--web', web,
  '--assets', path.join(source, 'assets'), '--fonts', path.join(webDir, 'fonts')], { stdio: 'ignore' });
const stampA = readFileSync(path.join(A, 'build-stamp.txt'), 'utf8').trim();
const stampB = readFileSync(path.join(B, 'build-stamp.txt'), 'utf8').trim();
if (stampA === stampB) fail('the next build has the same stamp as the last');
// A page that met the files of another build: A's page over B's files.
cpSync(B, mixed, { recursive: true });
for (const f of ['index.html', 'index.html.gz', 'index.html.br']) cpSync(path.join(A, f), path.join(mixed, f));

const server = await servePage(A);
const browser = await launch();
try {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  const pref = (key) => page.evaluate((k) => Module.qwPage.prefInt(k, 0), key);
  const state = () => page.evaluate(() => ({ build: Module.qwBuild, solved: Module.qwPage.prefInt('PuzzleNumber1IsCompleted', 0),
    record: Module.qwPage.solvedAt(1), size: Module.qwPage.prefString('TextSize') }));
  const offlineReady = () => page.waitForFunction(() => ['ready', 'failed', 'unavailable'].includes(Module.qwPage.offline.state),
                                                 null, { timeout: 30000 });

  await page.goto(server.url + '?ads=off');
  await waitForGame(page);
  const finger = await Finger.on(page);
  await page.waitForTimeout(1000);
  const press = async (name) => {
    for (let i = 0; i < 50; i++) {
      const at = await page.evaluate((n) => Module.qwPage.pressPoint(n), name);
      if (at) return finger.tap({ x: at[0], y: at[1] });
      await page.waitForTimeout(200);
    }
    fail(`nothing named "${name}" takes presses`);
  };
  await press('Menu');
  await press('Text size');
  await page.waitForTimeout(300);
  await press('Close');
  await page.waitForTimeout(1000);
  await finger.drag([540, 1325], [710, 865], 0.5);
  for (let i = 0; i < 50 && (await pref('PuzzleNumber1IsCompleted')) !== 1; i++) await page.waitForTimeout(200);
  await page.waitForFunction(() => Module.qwPage.saved() && Module.qwPage.saving.done > 0, null, { timeout: 10000 });
  await offlineReady();
  const onA = await state();
  if (onA.build !== stampA || onA.solved !== 1 || !onA.record || onA.size !== 'large')
    fail(`build A did not keep what was played: ${JSON.stringify(onA)}`);

  // The release: the server's files are B's now.
  await server.serveAt(B);
  await page.reload();
  await waitForGame(page);
  const onB = await state();
  if (process.env.QW_WEB_VERBOSE) console.log(server.requests.map((r) => `${r.target} ${r.status}`).join("\n"));
  if (onB.build !== stampB) fail(`after the release the page runs build ${onB.build}, not ${stampB}`);
  if (onB.solved !== 1 || onB.record !== onA.record || onB.size !== 'large')
    fail(`the progress did not survive the update: before ${JSON.stringify(onA)}, after ${JSON.stringify(onB)}`);
  await offlineReady();
  const cached = await page.evaluate(() => caches.open('quizzlewick').then((c) => c.keys())
    .then((keys) => keys.map((k) => new URL(k.url).searchParams.get('v')).filter(Boolean)));
  if (cached.some((v) => v !== stampB) || !cached.includes(stampB))
    fail(`the offline copy holds builds ${[...new Set(cached)].join(', ')} after the update to ${stampB}`);
  // Offline, the copy is B's.
  await context.setOffline(true);
  await page.reload();
  await waitForGame(page);
  if ((await page.evaluate(() => Module.qwBuild)) !== stampB) fail('offline after the update, the old build started');
  await context.setOffline(false);

  // Two builds' files met: nothing starts, the page says why.
  await server.serveAt(mixed);
  await page.reload({ waitUntil: 'commit' });  // the page loads itself once more before it gives up
  await page.waitForFunction(() => /updated while it loaded/.test(document.getElementById('status').textContent), null,
                             { timeout: 30000 });
  if (await page.evaluate(() => window.qwFirstFrameMs !== undefined)) fail('a page of two builds started the game');
  await server.serveAt(B);
  await page.reload();
  await waitForGame(page);
  const after = await state();
  if (after.solved !== 1 || after.size !== 'large') fail(`the progress was touched by the mixed page: ${JSON.stringify(after)}`);

  const real = problems.filter((p) => !/GL Driver|ScriptProcessorNode|parts of two builds/.test(p));
  if (real.length) fail(`the page reported: ${real.join(' | ')}`);
  console.log(`PASSED: build ${stampA} played, build ${stampB} served; the reload ran ${stampB} whole with the progress, ` +
              'the solve record and the text size kept and only its files in the offline copy; a page of two builds refused to start');
} finally {
  await browser.close();
  await server.close();
  rmSync(tmp, { recursive: true, force: true });
}
