// A phone's Back on the page, as a phone's browser gives it: a step back in
// the tab's history. With the menu open Back closes the menu and the game
// stays; with Enter a code over the menu, Back closes the code's panel, then
// the menu; with nothing open Back leaves the page, as it always does. A
// menu closed by a tap takes its history entry with it, so the next Back
// leaves at once; and Escape on a desktop's keyboard closes the menu too.
//   node back_test.mjs WEB_BUILD_DIR
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { checkWebBuild, serve, launch, waitForGame, fail, openPhonePage } from './harness.mjs';

const [webDir] = process.argv.slice(2);
if (!webDir) fail('usage: back_test.mjs WEB_BUILD_DIR');
await checkWebBuild(webDir);
const here = path.dirname(fileURLToPath(import.meta.url));

const server = await serve(webDir, [here]);
const browser = await launch();
try {
  const { page, game, finger, wait, failOnProblems } = await openPhonePage(browser, server.url);
  // The page the player came from, then the game.
  await game.seed('seed_typed.play');
  const before = server.url + 'privacy.html';
  await page.goto(before);
  await page.goto(server.url + '?ads=off');
  await waitForGame(page);
  await wait(1);
  const started = await page.evaluate(() => window.qwFirstFrameMs);
  // A phone's Back: one step back in the tab's history.
  const back = async () => {
    await page.evaluate(() => history.back());
    await wait(1);
  };
  const stillHere = async (what) => {
    const [url, first] = await page.evaluate(() => [location.href, window.qwFirstFrameMs]);
    if (!url.startsWith(server.url + '?') || first !== started) fail(`${what}: Back left the game for ${url}`);
  };
  const menuOpen = async () => (await game.pointNow('Text size')) !== null;

  // The menu, then Back.
  await finger.tap(await game.pointOf('Menu'));
  await game.pointOf('Text size');
  await wait(0.8);
  await back();
  await stillHere('with the menu open');
  await game.gone('Text size', 'Back with the menu open');
  if ((await game.pref('PuzzleNumber')) !== 7) fail('Back with the menu open changed the puzzle');

  // Enter a code over the menu: one Back for each.
  await finger.tap(await game.pointOf('Menu'));
  await wait(0.8);
  await finger.tap(await game.pointOf('Enter a code'));
  await game.pointOf('Transfer code');
  await wait(0.8);
  await back();
  await stillHere('with Enter a code open');
  await game.gone('Transfer code', 'Back with Enter a code open');
  if (!(await menuOpen())) fail('Back with Enter a code open closed the menu under it too');
  await wait(0.5);
  await back();
  await stillHere('with the menu open under a closed code panel');
  await game.gone('Text size', 'the second Back');

  // A menu closed by a tap: its entry goes with it, and a Back leaves the page.
  await finger.tap(await game.pointOf('Menu'));
  await wait(0.8);
  await finger.tap(await game.pointOf('Close'));
  await game.gone('Text size', 'a tap on Close');
  await wait(1);
  await stillHere('after the menu closed by a tap');
  // Escape on a desktop keyboard closes the menu as well.
  await finger.tap(await game.pointOf('Menu'));
  await wait(0.8);
  await page.keyboard.press('Escape');
  await game.gone('Text size', 'Escape with the menu open');
  await wait(1);
  await stillHere('after Escape');
  await page.evaluate(() => history.back());
  await page.waitForURL(before, { timeout: 10000 }).catch(() => {});
  if (page.url() !== before) fail(`with nothing open Back stays on ${page.url()}, not the page before the game`);

  failOnProblems();
  console.log('PASSED: Back closes the menu, Enter a code then the menu, and leaves the page with nothing open; ' +
              'a menu closed by a tap or Escape leaves no entry behind');
} finally {
  await browser.close();
  await server.close();
}
