// The page as a phone's battery and screen see it: no frames while a puzzle
// stands still, frames again at a tap and asleep again after it; a hidden tab
// runs nothing and its sound is paused; the menu's text size and reduce
// motion are kept across a reload, and reduce motion follows the browser's
// prefers-reduced-motion until the player sets it; and on screens of every
// shape from 9:21 to 21:9 the game's background and bars reach the edges
// (screenshots).
//   node phone_test.mjs WEB_BUILD_DIR SCREENSHOT_DIR
import path from 'node:path';
import { mkdirSync, readFileSync } from 'node:fs';
import { checkWebBuild, serve, launch, PHONE, Finger, waitForGame, decodePng, fail } from './harness.mjs';

const [webDir, shotDir] = process.argv.slice(2);
if (!webDir || !shotDir) fail('usage: phone_test.mjs WEB_BUILD_DIR SCREENSHOT_DIR');
await checkWebBuild(webDir);
mkdirSync(shotDir, { recursive: true });

const server = await serve(webDir, []);
const browser = await launch();
const problems = [];
const watch = (page) => {
  page.on('pageerror', (e) => problems.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
};
// Animation frames the page asks the browser for, counted from the start.
const countFrames = () => {
  window.qwAnimationFrames = 0;
  const ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (f) => { window.qwAnimationFrames++; return ask(f); };
};
const loop = (page) => page.evaluate(() => Module.qwPage.loop());
async function pointOf(page, name) {
  for (let i = 0; i < 50; i++) {
    const at = await page.evaluate((n) => Module.qwPage.pressPoint(n), name);
    if (at) return { x: at[0], y: at[1] };
    await page.waitForTimeout(200);
  }
  fail(`nothing named "${name}" takes presses`);
}
// Waits until the loop has asked for no frame for a while: the game is still.
async function untilStill(page, what) {
  for (let i = 0; i < 40; i++) {
    const a = await page.evaluate(() => [window.qwAnimationFrames, Module.qwPage.loop().run]);
    await page.waitForTimeout(500);
    const b = await page.evaluate(() => [window.qwAnimationFrames, Module.qwPage.loop().run]);
    if (a[0] === b[0] && a[1] === b[1]) return;
  }
  fail(`${what}: the page kept running frames`);
}

try {
  // -- a still puzzle ---------------------------------------------------------------
  const context = await browser.newContext(PHONE);
  await context.addInitScript(countFrames);
  const page = await context.newPage();
  watch(page);
  await page.goto(server.url + '?ads=off');
  await waitForGame(page);
  await untilStill(page, 'puzzle 1 at rest');
  const still = await page.evaluate(async () => {
    const a = [window.qwAnimationFrames, Module.qwPage.loop().run];
    await new Promise((ok) => setTimeout(ok, 3000));
    return { animationFrames: window.qwAnimationFrames - a[0], gameFrames: Module.qwPage.loop().run - a[1],
             asleep: Module.qwPage.loop().asleep };
  });
  if (still.animationFrames > 6 || still.gameFrames > 6 || !still.asleep)
    fail(`a still puzzle ran ${still.animationFrames} animation frames and ${still.gameFrames} game frames in 3 s`);

  // A tap wakes it: the menu slides in, then the page sleeps again.
  const finger = await Finger.on(page);
  const before = await loop(page);
  await finger.tap(await pointOf(page, 'Menu'));
  await pointOf(page, 'Text size');
  const woke = await loop(page);
  if (woke.drawn - before.drawn < 3) fail(`a tap on Menu drew ${woke.drawn - before.drawn} frames`);
  await untilStill(page, 'the open menu');

  // -- settings kept ----------------------------------------------------------------
  await finger.tap(await pointOf(page, 'Text size'));
  await page.waitForTimeout(300);
  await finger.tap(await pointOf(page, 'Reduce motion'));
  await page.waitForFunction(() => Module.qwPage.saved() && Module.qwPage.prefString('ReduceMotion') === 'ON', null,
                             { timeout: 10000 });
  await page.reload();
  await waitForGame(page);
  const kept = await page.evaluate(() => [Module.qwPage.prefString('TextSize'), Module.qwPage.reduceMotion()]);
  if (kept[0] !== 'large' || kept[1] !== true) fail(`after a reload the text size and reduce motion are ${kept}`);

  // -- reduce motion, unset: as the browser asks --------------------------------------
  // A browser that asks for less motion gets it until the player says
  // otherwise in the menu; the player's word then holds across a reload.
  {
    const calm = await browser.newContext({ ...PHONE, reducedMotion: 'reduce' });
    await calm.addInitScript(countFrames);
    const tab = await calm.newPage();
    watch(tab);
    await tab.goto(server.url + '?ads=off');
    await waitForGame(tab);
    const asked = await tab.evaluate(() => [Module.qwPage.prefString('ReduceMotion'), Module.qwPage.reduceMotion()]);
    if (asked[0] !== '' || asked[1] !== true) fail(`a browser that prefers reduced motion, nothing chosen: ${asked}`);
    const f = await Finger.on(tab);
    await untilStill(tab, 'puzzle 1 with less motion');
    await f.tap(await pointOf(tab, 'Menu'));
    await pointOf(tab, 'Reduce motion');
    await untilStill(tab, 'the open menu with less motion');
    await f.tap(await pointOf(tab, 'Reduce motion'));
    await tab.waitForFunction(() => Module.qwPage.saved() && Module.qwPage.prefString('ReduceMotion') === 'OFF', null,
                              { timeout: 10000 });
    await tab.reload();
    await waitForGame(tab);
    if (await tab.evaluate(() => Module.qwPage.reduceMotion())) fail('the player turned reduce motion off, a reload turned it on');
    await calm.close();
  }
  if (await page.evaluate(() => window.matchMedia('(prefers-reduced-motion: reduce)').matches))
    fail('the default context prefers reduced motion: the check above proves nothing');

  // -- a hidden tab ------------------------------------------------------------------
  // The menu opened and the tab hidden at once: its slide does not run on.
  await untilStill(page, 'after the reload');
  await finger.tap(await pointOf(page, 'Menu'));
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const hiddenAt = await loop(page);
  await page.waitForTimeout(1500);
  const hiddenLater = await loop(page);
  if (!hiddenLater.hidden || !hiddenLater.soundPaused) fail(`a hidden tab: ${JSON.stringify(hiddenLater)}`);
  if (hiddenLater.run !== hiddenAt.run) fail(`a hidden tab ran ${hiddenLater.run - hiddenAt.run} frames`);
  if (hiddenLater.audioContext === 'running') fail('a hidden tab kept its sound running');
  await page.evaluate(() => {
    delete document.visibilityState;
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForTimeout(800);
  const shown = await loop(page);
  if (shown.hidden || shown.soundPaused || shown.run === hiddenLater.run) fail(`shown again: ${JSON.stringify(shown)}`);
  await context.close();

  // -- screens of every shape --------------------------------------------------------
  const TOP_BAR = [61, 59, 142], BANNER = [31, 35, 48], CREAM = [255, 246, 233];
  const near = (p, q) => p.every((v, i) => Math.abs(v - q[i]) <= 3);
  const shapes = [['9x21', 360, 840], ['9x19.5', 390, 845], ['9x16', 360, 640], ['3x4', 600, 800],
                  ['16x9', 960, 540], ['21x9', 1260, 540]];
  for (const [name, width, height] of shapes) {
    const ctx = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1, hasTouch: true });
    const tab = await ctx.newPage();
    watch(tab);
    await tab.goto(server.url);  // the simulated ad network: a banner at the foot
    await waitForGame(tab);
    await tab.waitForTimeout(1500);
    const file = path.join(shotDir, `web-screen-${name}.png`);
    await tab.screenshot({ path: file });
    const png = decodePng(readFileSync(file));
    const bad = [];
    for (const x of [1, width >> 1, width - 2]) {
      if (!near(png.at(x, 1), TOP_BAR)) bad.push(`top at x ${x}: ${png.at(x, 1)}`);
      if (!near(png.at(x, height - 2), BANNER)) bad.push(`foot at x ${x}: ${png.at(x, height - 2)}`);
    }
    for (const y of [height >> 2, height >> 1, (3 * height) >> 2]) {
      for (const x of [1, width - 2]) if (!near(png.at(x, y), CREAM)) bad.push(`side at ${x}, ${y}: ${png.at(x, y)}`);
    }
    if (bad.length) fail(`${name} (${width} x ${height}) leaves bands: ${bad.join('; ')} (see ${file})`);
    await ctx.close();
  }

  const real = problems.filter((p) => !/GL Driver|ScriptProcessorNode/.test(p));
  if (real.length) fail(`the page reported: ${real.join(' | ')}`);
  console.log('PASSED: no frames on a still puzzle, a tap wakes it; a hidden tab runs nothing and its sound is paused; ' +
              'text size and reduce motion kept across a reload; background and bars reach the edges from 9:21 to 21:9');
} finally {
  await browser.close();
  await server.close();
}
