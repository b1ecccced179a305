// The browser build in headless Chromium, as a phone: a page of 390 x 844 at
// pixel ratio 3, served from a local server, played with touch events. Solves
// a drag (1), two option (2, 3) and a typed puzzle (4, through the hidden
// field a phone's keyboard types into), reloads and finds the progress kept,
// then solves a spinner (12) on a store brought there by a set-up script,
// takes screenshots, and starts the game again offline. Also: the solve
// records survive the reload, Move progress copies the code to the system's
// clipboard, the browser's reduced-motion wish is followed, and the page's
// ?text-size and ?reduce-motion settings are kept.
//   node browser_test.mjs WEB_BUILD_DIR PLAYTHROUGH_DIR SCREENSHOT_DIR
import path from 'node:path';
import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { checkWebBuild, serve, launch, PHONE, Finger, waitForGame, fail } from './harness.mjs';

const [webDir, playDir, shotDir] = process.argv.slice(2);
if (!webDir || !playDir || !shotDir) fail('usage: browser_test.mjs WEB_BUILD_DIR PLAYTHROUGH_DIR SCREENSHOT_DIR');
await checkWebBuild(webDir);
const here = path.dirname(fileURLToPath(import.meta.url));
mkdirSync(shotDir, { recursive: true });

// Centres of puzzle pictures that are touched, in the game's 1080 x 1920
// frame (as the playthrough scripts' dumps give them). Buttons and fields
// are found by name, so moving them does not break the test.
const WATERMELON = [760, 1275], SUN = [760, 825];

const server = await serve(webDir, [playDir, here]);
const browser = await launch();
const context = await browser.newContext(PHONE);
const page = await context.newPage();
const problems = [];
page.on('pageerror', (e) => problems.push(e.message));
page.on('console', (m) => { if (process.env.QW_WEB_VERBOSE) console.log('page:', m.text()); if (m.type() === 'error') problems.push(m.text()); });
const wait = (s) => page.waitForTimeout(s * 1000);
const pref = (key) => page.evaluate((k) => Module.qwPage.prefInt(k, 0), key);
// Where on the page what takes presses under `name` sits, or null while
// nothing of that name does (a panel still popping up).
async function pointNow(name) {
  const at = await page.evaluate((n) => Module.qwPage.pressPoint(n), name);
  return at && { x: at[0], y: at[1] };
}
async function pointOf(name, seconds = 10) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const at = await pointNow(name);
    if (at) return at;
    if (Date.now() > deadline) fail(`nothing named "${name}" takes presses`);
    await wait(0.2);
  }
}
const press = async (finger, name) => finger.tap(await pointOf(name));
async function expectPref(key, value, when) {
  const got = await pref(key);
  if (got !== value) fail(`${when}: ${key} is ${got}, expected ${value}`);
}
// The game's clock runs slower than the wall's on a loaded machine (a frame
// counts at most 0.1 s), so what takes game time is waited for, not timed.
async function until(key, value, when, seconds = 20) {
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    if ((await pref(key)) === value) return;
    await wait(0.2);
  }
  await expectPref(key, value, when);
}
// Next is pressed until the game moves on: the button shows only once the
// completion panel has popped up.
async function next(finger, to) {
  const deadline = Date.now() + 20000;
  while (Date.now() < deadline && (await pref('PuzzleNumber')) !== to) {
    const at = await pointNow('Next');
    if (at) await finger.tap(at);
    await wait(0.5);
  }
  await expectPref('PuzzleNumber', to, `after Next to puzzle ${to}`);
  await wait(2.5);
}
async function allSaved() {
  await page.waitForFunction(() => Module.qwPage.saved() && Module.qwPage.saving.done > 0, null, { timeout: 10000 });
}

try {
  // The game opens at puzzle 1 in a fresh browser profile.
  await page.goto(server.url + '?ads=off');
  await waitForGame(page);
  const finger = await Finger.on(page);
  await wait(1);
  await expectPref('PuzzleNumber1IsUnlocked', 1, 'a new player');

  // 1, a drag: the spare ONE laid across the equals sign.
  await finger.drag([540, 1325], [710, 865], 0.5);
  await until('PuzzleNumber1IsCompleted', 1, 'after the drag on puzzle 1');
  await wait(3.8);
  await next(finger, 2);

  // 2 and 3, options: the watermelon is the biggest, the sun the tallest.
  await finger.tap(WATERMELON);
  await until('PuzzleNumber2IsCompleted', 1, 'after the watermelon on puzzle 2');
  await wait(3.8);
  await next(finger, 3);
  await finger.tap(SUN);
  await until('PuzzleNumber3IsCompleted', 1, 'after the sun on puzzle 3');
  await wait(3.8);
  // The rate-us question comes as the player goes on from the third solve,
  // once its completion panel has gone. Next is pressed until the question
  // is there: a busy machine's game clock is slow, and a press while the
  // panel still pops up is not taken.
  const asked = Date.now() + 20000;
  while (!(await pointNow('No'))) {
    if (Date.now() > asked) fail('going on after the third solve brought no rate-us question');
    const at = await pointNow('Next');
    if (at) await finger.tap(at);
    await wait(0.5);
  }
  await press(finger, 'No');
  await until('PuzzleNumber', 4, 'after No to the rate-us question');
  await wait(2.5);

  // 4, typed: a tap on the field focuses the hidden input, as a phone's
  // keyboard would need; the answer goes in there as typed text.
  await press(finger, 'Type your answer');
  await wait(0.3);
  const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
  if (focused !== 'typing') fail(`a tap on the answer field left the focus on "${focused}", not the hidden text field`);
  await page.keyboard.insertText('8');
  await wait(0.2);
  await page.keyboard.press('Enter');
  await until('PuzzleNumber4IsCompleted', 1, 'after typing 8 on puzzle 4');
  await wait(4);
  await next(finger, 5);
  await page.screenshot({ path: path.join(shotDir, 'web-phone-puzzle5.png') });

  // The progress is in IndexedDB: a reload opens puzzle 5 with 1-4 solved.
  await allSaved();
  await page.reload();
  await waitForGame(page);
  await wait(1);
  for (let n = 1; n <= 4; n++) await expectPref(`PuzzleNumber${n}IsCompleted`, 1, 'after the reload');
  await expectPref('PuzzleNumber', 5, 'after the reload');
  await expectPref('PuzzleNumber5IsUnlocked', 1, 'after the reload');
  // The solve records came back too, dated today by the browser's clock.
  const today = await page.evaluate(() => {
    const d = new Date();
    return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
  });
  for (let n = 1; n <= 4; n++) {
    const when = await page.evaluate((k) => Module.qwPage.solvedAt(k), n);
    if (!when.startsWith(today)) fail(`after the reload: puzzle ${n}'s solve record says "${when}", expected ${today} and a time`);
  }
  if ((await page.evaluate(() => Module.qwPage.solvedAt(5))) !== '') fail('puzzle 5 has a solve record before it is solved');

  // Menu, Move progress by touch: the code reaches the system's clipboard.
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
  await press(finger, 'Menu');
  await wait(0.8);
  await press(finger, 'Move progress');
  await wait(1);
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  const offered = await page.evaluate(() => Module.qwPage.clipboard());
  if (!/^[0-9A-Z]{4}(-[0-9A-Z]{1,4})+$/.test(copied)) fail(`Move progress put "${copied}" on the clipboard, not a code`);
  if (offered !== copied) fail(`Paste would offer "${offered}", not the code copied ("${copied}")`);
  await page.screenshot({ path: path.join(shotDir, 'web-phone-move-progress.png') });

  // 12, a spinner, on a store the set-up script brought there.
  await page.goto(server.url + '?play=seed_spinner.play&data=keep&ads=off');
  await page.waitForFunction(() => window.qwPlay && window.qwPlay.exitCode !== null, null, { timeout: 60000 });
  const seed = await page.evaluate(() => window.qwPlay);
  if (seed.exitCode !== 0) fail(`the set-up script failed: ${seed.err.join(' | ')}`);
  await page.waitForFunction(() => Module.qwPage.saved(), null, { timeout: 10000 });
  await page.goto(server.url + '?ads=off');
  await waitForGame(page);
  await wait(1);
  await expectPref('PuzzleNumber', 12, 'after the set-up script');
  await press(finger, 'Right');
  await press(finger, 'Right');
  await press(finger, 'Check');
  await wait(1);
  await expectPref('PuzzleNumber12IsCompleted', 0, 'after a wrong spin on puzzle 12');
  await press(finger, 'Right');
  await press(finger, 'Check');
  await wait(2.5);
  await page.screenshot({ path: path.join(shotDir, 'web-phone-spinner.png') });
  // Continue shows after the reveal; pressed until the spinner counts as solved.
  const deadline = Date.now() + 20000;
  while (Date.now() < deadline && (await pref('PuzzleNumber12IsCompleted')) !== 1) {
    const at = await pointNow('Continue');
    if (at) await finger.tap(at);
    await wait(1);
  }
  await expectPref('PuzzleNumber12IsCompleted', 1, 'after the spinner on puzzle 12');
  await wait(4);
  await page.screenshot({ path: path.join(shotDir, 'web-phone-solved.png') });

  // Offline after the first visit: the service worker's copy starts the game.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await context.setOffline(true);
  await page.goto(server.url + '?ads=off');
  await waitForGame(page);
  await wait(1);
  await expectPref('PuzzleNumber12IsCompleted', 1, 'offline, from the offline copy');
  await context.setOffline(false);

  // The browser's own wish for less motion holds until the player chooses;
  // the query's settings are kept, as the menu keeps them.
  const calm = await browser.newContext({ ...PHONE, reducedMotion: 'reduce' });
  const calmPage = await calm.newPage();
  calmPage.on('pageerror', (e) => problems.push(e.message));
  await calmPage.goto(server.url + '?ads=off');
  await waitForGame(calmPage);
  if ((await calmPage.evaluate(() => Module.qwPage.reduceMotion())) !== true)
    fail('a browser that asks for reduced motion got the full motion');
  await calmPage.goto(server.url + '?ads=off&reduce-motion=off&text-size=largest');
  await waitForGame(calmPage);
  await calmPage.waitForFunction(() => Module.qwPage.saved(), null, { timeout: 10000 });
  await calmPage.goto(server.url + '?ads=off');
  await waitForGame(calmPage);
  const kept = await calmPage.evaluate(() => [Module.qwPage.reduceMotion(), Module.qwPage.prefString('ReduceMotion'),
    Module.qwPage.prefString('TextSize')]);
  if (JSON.stringify(kept) !== JSON.stringify([false, 'OFF', 'largest']))
    fail(`after ?reduce-motion=off&text-size=largest and a reload: motion calm, stored, text size = ${JSON.stringify(kept)}`);
  await calm.close();
  if ((await page.evaluate(() => Module.qwPage.reduceMotion())) !== false)
    fail('a browser that does not ask for reduced motion got less motion');

  const real = problems.filter((p) => !/GL Driver|ScriptProcessorNode/.test(p));
  if (real.length) fail(`the page reported: ${real.join(' | ')}`);
  console.log('PASSED: drag, option, typed and spinner puzzles solved by touch; progress and solve records kept across a reload; the code copied; reduced motion and the query settings followed; starts offline');
} finally {
  await browser.close();
  await server.close();
}
