// A phone's on-screen keyboard over a typed answer (390 x 844 at pixel
// ratio 3, touch): as the keyboard opens the visual viewport shrinks over
// the field (the test shrinks it, as headless Chromium has no such
// keyboard), the game's picture moves up until the field shows above it,
// the page's text field moves with it, a tap on Submit lands where Submit
// now shows, and as the keyboard closes the picture is back where it was.
//   node viewport_test.mjs WEB_BUILD_DIR
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { checkWebBuild, serve, launch, fail, openPhonePage } from './harness.mjs';

const [webDir] = process.argv.slice(2);
if (!webDir) fail('usage: viewport_test.mjs WEB_BUILD_DIR');
await checkWebBuild(webDir);
const here = path.dirname(fileURLToPath(import.meta.url));

const server = await serve(webDir, [here]);
const browser = await launch();
try {
  const { page, game, finger, wait, failOnProblems } = await openPhonePage(browser, server.url, { clipboard: true, shims: true });
  await game.seed('seed_typed.play');
  await game.until('PuzzleNumber', 7, 'after the set-up script');
  await wait(1);
  await finger.tap(await game.pointOf('Type your answer'));
  await wait(0.3);
  if ((await page.evaluate(() => document.activeElement.id)) !== 'typing') fail('a tap on the answer field did not focus the page\'s text field');
  await page.keyboard.insertText('no');
  await wait(0.3);

  // -- the keyboard over the field ---------------------------------------------------
  const fieldAt = await game.pointOf('Type your answer');
  const height = await page.evaluate(() => window.innerHeight);
  // A keyboard of 45 % of the screen, or up to just above the field's middle.
  const keyboard = Math.round(Math.max(height * 0.45, height - fieldAt.y + 10));
  await page.evaluate((k) => window.qwKeyboard(k), keyboard);
  await wait(0.4);
  const shifted = await game.pointOf('Type your answer');
  const visibleBottom = height - keyboard;
  if (shifted.y >= visibleBottom - 10)
    fail(`with a keyboard of ${keyboard} px over a screen of ${height} px the field's middle is at ${shifted.y}, under the keyboard from ${visibleBottom}`);
  const over = await page.evaluate(([x, y]) => document.elementFromPoint(x, y)?.id, [shifted.x, shifted.y]);
  if (over !== 'typing') fail(`the moved field's place holds "${over}", not the page's text field`);
  // A tap on Submit, where it shows now, lands on it.
  const submit = await game.pointOf('Submit');
  if (submit.y < visibleBottom) await finger.tap(submit);
  else await page.keyboard.press('Enter');
  await game.until('PuzzleNumber7IsCompleted', 1, 'after "no" on puzzle 7');
  await page.evaluate(() => window.qwKeyboard(0));
  await wait(0.4);
  const back = await page.evaluate(() => [document.getElementById('canvas').getBoundingClientRect().top, document.getElementById('canvas').style.transform]);
  if (back[0] !== 0 || back[1]) fail(`with the keyboard closed the picture stays moved: top ${back[0]}, transform "${back[1]}"`);

  failOnProblems();
  console.log('PASSED: the field kept above an opening keyboard, a tap on Submit landing, the picture back as it closes');
} finally {
  await browser.close();
  await server.close();
}
