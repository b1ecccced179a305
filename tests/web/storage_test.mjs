// The browser build's promises about the player's progress, in headless
// Chromium as a phone. A solve counts as kept once the page's copy of the
// store to IndexedDB that carries it has completed (Module.qwPage.kept());
// then it is there after a reload, a closed tab, the browser quitting and
// the browser killed, also with a clock that does not move between copies,
// and a kill in the middle of a copy leaves the store whole. A second tab of
// the game is refused until the first has closed, then starts with the
// first's progress. A full quota and a browser without IndexedDB (a private
// window) are told, the game plays on, and with room again it saves.
//   node storage_test.mjs WEB_BUILD_DIR
import { mkdtempSync, rmSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { checkWebBuild, serve, launch, launchProfile, PHONE, fail } from './harness.mjs';
import { Tab, CaseFailed, check } from './player.mjs';

const [webDir] = process.argv.slice(2);
if (!webDir) fail('usage: storage_test.mjs WEB_BUILD_DIR');
await checkWebBuild(webDir);

// What the second tab says, and what the save notice says (src/game/save_notice.cpp).
const ALREADY_OPEN = /already open in another tab/;
const FULL = /full, so your progress can't be saved right now/;
const NOT_ANSWERING = /storage isn't answering/;

// kill -9 of the browser this test started on `profile`.
function killBrowserOf(profile) {
  const line = execFileSync('ps', ['-o', 'pid=,args=', '--ppid', String(process.pid)], { encoding: 'utf8' })
    .split('\n').find((l) => l.includes(`--user-data-dir=${profile}`));
  check(line, `no browser of ours runs on ${profile}`);
  process.kill(Number(line.trim().split(/\s+/)[0]), 'SIGKILL');
}

const server = await serve(webDir, [webDir]);
const GAME = server.url + '?ads=off';
const keptMs = [];
const cases = {
  // Kept, then a reload, a closed tab, the browser quitting and the browser
  // killed, one after the other on a profile on disk; then killed in a copy.
  async 'a kept solve outlives a reload, a closed tab, the browser quitting and the browser killed'() {
    const profile = mkdtempSync(path.join(tmpdir(), 'qw-web-profile-'));
    try {
      let browser = await launchProfile(profile, PHONE);
      let tab = await Tab.open(browser, GAME, 'the tab');
      await tab.solve(1);
      keptMs.push(await tab.kept('after solving puzzle 1'));
      await tab.page.reload();
      await tab.started();
      await tab.expectPref('PuzzleNumber1IsCompleted', 1, 'reloaded right after the kept solve');

      // A solved puzzle opens to be played again; its Next leads on.
      await tab.solve(1);
      await tab.next(2);
      await tab.solve(2);
      keptMs.push(await tab.kept('after solving puzzle 2'));
      await tab.page.close();
      tab = await Tab.open(browser, GAME, 'a new tab');
      await tab.expectPref('PuzzleNumber2IsCompleted', 1, 'in a new tab, the first closed right after the kept solve');
      await tab.expectPref('PuzzleNumber', 2, 'in a new tab, the first closed right after the kept solve');

      await tab.solve(2);
      await tab.next(3);
      keptMs.push(await tab.kept('after going on to puzzle 3'));
      await browser.close();
      browser = await launchProfile(profile, PHONE);
      tab = await Tab.open(browser, GAME, 'the browser started again');
      await tab.expectPref('PuzzleNumber', 3, 'after the browser quit right after the kept change');
      await tab.expectPref('PuzzleNumber2IsCompleted', 1, 'after the browser quit right after the kept change');
      check(!tab.errors.length, `the page reported: ${tab.errors.join(' | ')}`);

      // Killed, as a phone ends a browser it needs the memory of.
      await tab.solve(3);
      keptMs.push(await tab.kept('after solving puzzle 3'));
      killBrowserOf(profile);
      await new Promise((ok) => { browser.once('close', ok); setTimeout(ok, 5000); });
      browser = await launchProfile(profile, PHONE);
      tab = await Tab.open(browser, GAME, 'the browser started after it was killed');
      await tab.expectPref('PuzzleNumber3IsCompleted', 1, 'after the browser was killed right after the kept solve');

      // Killed while a copy runs: the next visit finds the store whole, with
      // or without the change that copy carried.
      await tab.solve(3);
      await tab.until('Next never showed on puzzle 3', () => tab.page.evaluate(() => !!Module.qwPage.pressPoint('Next')));
      const next = await tab.page.evaluate(() => Module.qwPage.pressPoint('Next'));
      const copying = tab.page.waitForFunction(() => Module.qwPage.saving.busy, null, { polling: 1, timeout: 10000 });
      await tab.finger.tap({ x: next[0], y: next[1] });
      await copying;
      killBrowserOf(profile);
      await new Promise((ok) => { browser.once('close', ok); setTimeout(ok, 5000); });
      browser = await launchProfile(profile, PHONE);
      tab = await Tab.open(browser, GAME, 'the browser started after it was killed in a copy');
      const at = await tab.pref('PuzzleNumber');
      check(at === 3 || at === 4, `after a kill in a copy the game is at puzzle ${at}, not 3 or 4`);
      await tab.expectPref('PuzzleNumber3IsCompleted', 1, 'after a kill in a copy');
      const files = await tab.page.evaluate(() => FS.readdir('/data').join(' '));
      check(!/corrupt/.test(files), `after a kill in a copy the store was set aside as damaged: ${files}`);
      check(await tab.page.evaluate(() => Module.qwPage.saveTrouble()) === '', 'after a kill in a copy the game cannot save');
      await browser.close();
    } finally {
      rmSync(profile, { recursive: true, force: true });
    }
  },

  // A coarse clock (a privacy-minded browser's) can give two copies the same
  // time; this one does not move at all, so every copy has the same time.
  async 'with a clock that does not move, each kept change is kept'(browser) {
    const context = await browser.newContext(PHONE);
    await context.addInitScript(() => { const t = Date.now(); Date.now = () => t; });
    let tab = await Tab.open(context, GAME, 'the tab');
    await tab.solve(1);
    await tab.kept('after solving puzzle 1');
    await tab.next(2);
    await tab.kept('after going on to puzzle 2');
    await tab.page.close();
    tab = await Tab.open(context, GAME, 'a new tab');
    await tab.expectPref('PuzzleNumber1IsCompleted', 1, 'in a new tab');
    await tab.expectPref('PuzzleNumber', 2, 'in a new tab');
    await context.close();
  },

  // Two tabs of the game at once: the second is refused (and saves nothing)
  // until the first has closed; then it starts with the first's progress.
  async 'a second tab is refused until the first has closed'(browser) {
    const context = await browser.newContext(PHONE);
    const first = await Tab.open(context, GAME, 'the first tab');
    const second = await Tab.open(context, GAME, 'the second tab', false);
    await second.wait(3);
    await first.solve(1);
    await first.next(2);
    await first.kept('the first tab at puzzle 2');
    const secondPlays = await second.page.evaluate(() => window.qwFirstFrameMs !== undefined);
    if (secondPlays) {
      // Played as a player would, the second tab saves its older copy.
      await second.started();
      await second.solve(1);
      await second.wait(2);
      await first.page.close();
      await second.page.close();
      const fresh = await Tab.open(context, GAME, 'a new tab');
      const at = await fresh.pref('PuzzleNumber');
      throw new CaseFailed(`the second tab plays beside the first; a new tab afterwards opens at puzzle ${at}, ` +
                           'not the first tab\'s 2');
    }
    const status = await second.status();
    check(ALREADY_OPEN.test(status), `the second tab does not say the game is open elsewhere: "${status}"`);
    await first.page.close();
    await second.until('the second tab never started once the first was closed',
                       () => second.page.evaluate(() => window.qwFirstFrameMs !== undefined || document.getElementById('status').textContent));
    await second.started();
    await second.expectPref('PuzzleNumber', 2, 'the second tab, once the first was closed');
    await second.expectPref('PuzzleNumber1IsCompleted', 1, 'the second tab, once the first was closed');
    await second.solve(2);
    await second.kept('the second tab after solving puzzle 2');
    await second.page.close();
    const fresh = await Tab.open(context, GAME, 'a new tab');
    await fresh.expectPref('PuzzleNumber2IsCompleted', 1, 'a new tab after the second closed');
    await context.close();
  },

  // The browser's storage is full from the start: the player is told, plays
  // on, and once there is room again the progress is saved without another change.
  async 'a full quota is told, the game plays on and saves once there is room'(browser) {
    const context = await browser.newContext(PHONE);
    const setup = await context.newPage();
    await setup.goto(server.url + 'manifest.webmanifest');
    const cdp = await context.newCDPSession(setup);
    const origin = server.url.replace(/\/$/, '');
    await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 20000 });
    let tab = await Tab.open(context, GAME, 'the tab');
    // The game's own writes at the start cannot be kept: told before any touch.
    await tab.told(FULL, 'at the start, with the quota full');
    await tab.solve(1);
    await tab.next(2);
    await tab.solve(2);
    await cdp.send('Storage.overrideQuotaForOrigin', { origin });
    await tab.until('with room again, the progress is never saved',
                    () => tab.page.evaluate(() => Module.qwPage.kept() || JSON.stringify(Module.qwPage.saving)), 30);
    await tab.page.close();
    tab = await Tab.open(context, GAME, 'a new tab');
    await tab.expectPref('PuzzleNumber1IsCompleted', 1, 'a new tab, once there was room');
    await tab.expectPref('PuzzleNumber2IsCompleted', 1, 'a new tab, once there was room');
    await context.close();
  },
};

// IndexedDB goes away while the game is still (the site's data cleared, the
// browser closing the database): the next copy fails with no touch to wake
// the game, and the notice shows all the same.
cases['IndexedDB gone while the game is still is told without a touch'] = async (browser) => {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(() => {
    const open = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (...args) {
      if (window.qwIndexedDbGone) throw new DOMException('The database connection is closing.', 'InvalidStateError');
      return open.apply(this, args);
    };
  });
  const tab = await Tab.open(context, GAME, 'the tab');
  await tab.kept('at the start');
  await tab.until('the game never went still', () => tab.page.evaluate(() => Module.qwPage.loop().asleep));
  const runBefore = await tab.page.evaluate(() => Module.qwPage.loop().run);
  // The store's next sync, as a set makes it.
  await tab.page.evaluate(() => { window.qwIndexedDbGone = true; Module.qwPersist(); });
  await tab.until('the page never saw the copy fail', () => tab.page.evaluate(() => Module.qwPage.saveTrouble() === 'unavailable'));
  await tab.wait(1);
  const shown = await tab.shown();
  const runAfter = await tab.page.evaluate(() => Module.qwPage.loop().run);
  check(NOT_ANSWERING.test(shown), `the copy failed while the game was still and no frame told it ` +
                                   `(${runAfter - runBefore} frames ran): the screen shows ${JSON.stringify(shown)}`);
  await context.close();
};

// A browser without IndexedDB: none at all, or one that refuses to open it
// (as Firefox's private windows did).
const NO_INDEXEDDB = {
  'no IndexedDB at all': () => { Object.defineProperty(window, 'indexedDB', { get: () => undefined }); },
  'IndexedDB that will not open': () => {
    IDBFactory.prototype.open = function () {
      const request = new EventTarget();
      request.error = new DOMException('A mutation operation was attempted on a database that did not allow mutations.', 'InvalidStateError');
      setTimeout(() => { const e = new Event('error', { cancelable: true }); if (request.onerror) request.onerror(e); request.dispatchEvent(e); }, 10);
      return request;
    };
  },
};
for (const [how, script] of Object.entries(NO_INDEXEDDB)) {
  cases[`with ${how}, the game says so and plays on`] = async (browser) => {
    const context = await browser.newContext(PHONE);
    await context.addInitScript(script);
    const page = await context.newPage();
    await page.goto(GAME);
    await page.waitForFunction(() => window.qwFirstFrameMs !== undefined, null, { timeout: 30000 })
      .catch(async () => { throw new CaseFailed(`the game never starts; the page says "${await page.evaluate(() => document.getElementById('status').textContent)}"`); });
    const tab = new Tab(page, 'the tab');
    await tab.started();
    await tab.told(NOT_ANSWERING, 'at the start');
    await tab.solve(1);
    await tab.next(2);
    await context.close();
  };
}

const browser = await launch();
const failures = [];
let played = 0;
try {
  // QW_WEB_CASES=words plays only the cases whose names hold them.
  for (const [name, run] of Object.entries(cases)) {
    if (process.env.QW_WEB_CASES && !name.includes(process.env.QW_WEB_CASES)) continue;
    played++;
    try {
      await run(browser);
      console.log(`ok: ${name}`);
    } catch (e) {
      if (!(e instanceof CaseFailed)) throw e;
      console.log(`FAILED: ${name}: ${e.message}`);
      failures.push(name);
    }
  }
} finally {
  await browser.close();
  await server.close();
}
if (failures.length) fail(`${failures.length} of ${played} cases`);
console.log(`PASSED: ${played} cases` + (keptMs.length ? `; a change was kept ${keptMs.join(', ')} ms after it was made` : ''));
