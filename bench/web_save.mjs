// How long after a change the browser build has it kept: from the change to
// the end of the IndexedDB copy that carries it (Module.qwPage.saving.lastKeptMs),
// for the changes of the first solves (solve 1, Next, solve 2, Next), in
// headless Chromium as a phone, in a browser keeping its storage in memory
// and in one with a profile on disk. Prints each figure, the median and the
// slowest, and the size of the store's files the copies carry.
//   node bench/web_save.mjs [WEB_BUILD_DIR] [RUNS]     (from tests/web, for its playwright-core)
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { serve, launch, launchProfile, PHONE } from '../tests/web/harness.mjs';
import { Tab } from '../tests/web/player.mjs';

const dir = process.argv[2] || 'build-web';
const runs = Number(process.argv[3] || 3);
const server = await serve(dir, [dir]);
const GAME = server.url + '?ads=off';

async function play(context, figures) {
  const tab = await Tab.open(context, GAME, 'the tab');
  await tab.solve(1);
  figures.push(await tab.kept('solve 1'));
  await tab.next(2);
  figures.push(await tab.kept('Next to 2'));
  await tab.solve(2);
  figures.push(await tab.kept('solve 2'));
  await tab.next(3);
  figures.push(await tab.kept('Next to 3'));
  return tab.page.evaluate(() => FS.readdir('/data').filter((n) => n[0] !== '.')
    .map((n) => `${n} ${FS.stat('/data/' + n).size} B`).join(', '));
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const report = (what, xs) => console.log(`${what}: median ${median(xs)} ms, slowest ${Math.max(...xs)} ms (${xs.join(', ')})`);
const inMemory = [], onDisk = [];
let files = '';
const browser = await launch();
for (let i = 0; i < runs; i++) {
  const context = await browser.newContext(PHONE);
  files = await play(context, inMemory);
  await context.close();
}
await browser.close();
for (let i = 0; i < runs; i++) {
  const profile = mkdtempSync(path.join(tmpdir(), 'qw-web-profile-'));
  const context = await launchProfile(profile, PHONE);
  await play(context, onDisk);
  await context.close();
  rmSync(profile, { recursive: true, force: true });
}
report('kept after a change, storage in memory', inMemory);
report('kept after a change, profile on disk  ', onDisk);
console.log(`the store's files: ${files}`);
await server.close();
