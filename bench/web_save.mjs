// How long after a change the browser build has it kept: from the change to
// the end of the IndexedDB copy that carries it (Module.qwPage.saving.lastKeptMs),
// for the changes of the first solves (solve 1, Next, solve 2, Next), in
// headless Chromium as a phone, in a browser keeping its storage in memory
// and in one with a profile on disk. Prints each figure, the median and the
// slowest, the size of the store's files the copies carry, and the time of a
// copy alone of 64 KiB, 1 MiB and 4 MiB with the game still.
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

// The copy alone, with the game still: a file of each size beside the store
// (the store's log grows to 4 MiB before SQLite folds it into the store).
async function copySizes(context) {
  const tab = await Tab.open(context, GAME, 'the tab');
  await tab.wait(3);
  const out = [];
  for (const size of [64 << 10, 1 << 20, 4 << 20]) {
    const times = [];
    for (let i = 0; i < 5; i++) {
      times.push(await tab.page.evaluate((n) => new Promise((ok) => {
        FS.writeFile('/data/bench-copy', new Uint8Array(n).fill(7));
        const t0 = performance.now();
        Module.qwPersist();
        const poll = () => (Module.qwPage.kept() ? ok(Math.round(performance.now() - t0)) : setTimeout(poll, 1));
        poll();
      }), size));
    }
    out.push(`${size >> 10} KiB ${times.join(', ')} ms`);
  }
  return out.join('; ');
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
const context = await browser.newContext(PHONE);
const copies = await copySizes(context);
await context.close();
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
console.log(`a copy alone, the game still: ${copies}`);
await server.close();
