// The upside-down puzzles on a phone's browser (390 x 844 at pixel ratio 3,
// touch), turned by the phone's own orientation sensor (Chromium's sensor
// override, so the page hears real deviceorientation events): 68's 07734 on
// the pad and 76's fish each solve only once the phone is turned over, and
// the game goes on to the next puzzle; 30 solves by its typed 79.
//   node upside_down_test.mjs WEB_BUILD_DIR
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { checkWebBuild, serve, launch, fail, openPhonePage } from './harness.mjs';

const [webDir] = process.argv.slice(2);
if (!webDir) fail('usage: upside_down_test.mjs WEB_BUILD_DIR');
await checkWebBuild(webDir);
const here = path.dirname(fileURLToPath(import.meta.url));

const server = await serve(webDir, [here]);
const browser = await launch();
try {
  const { context, page, game, finger, wait, failOnProblems } = await openPhonePage(browser, server.url);
  const cdp = await context.newCDPSession(page);
  // Held upright in portrait the phone leans back (beta 90); turned over, -90.
  const hold = (beta) => cdp.send('DeviceOrientation.setDeviceOrientationOverride', { alpha: 0, beta, gamma: 0 });
  const press = async (name) => finger.tap(await game.pointOf(name));
  // Continue after the right mark, then Next to the following puzzle.
  async function onFrom(n) {
    await game.pointOf('Continue', 15);
    await press('Continue');
    await hold(90);
    for (let i = 0; i < 60 && (await game.pref('PuzzleNumber')) !== n + 1; i++) {
      const next = await game.pointNow('Next');
      if (next) await finger.tap(next);
      await wait(0.5);
    }
    await game.until(`PuzzleNumber${n}IsCompleted`, 1, `after puzzle ${n}`);
    await game.until('PuzzleNumber', n + 1, `after Next on puzzle ${n}`);
  }

  await hold(90);
  await game.seed('seed_puzzle68.play');
  await wait(1);
  for (const key of ['0', '7', '7', '3', '4']) await press(key);
  await wait(2);
  if (await game.pointNow('Continue')) fail('puzzle 68 went on with the phone upright');
  await hold(-90);
  await onFrom(68);

  await game.seed('seed_puzzle76.play');
  await wait(1.5);
  await finger.drag([280, 935], [760, 935], 0.5);
  await wait(3);
  if (await game.pointNow('Continue')) fail('puzzle 76 went on with the phone upright');
  await hold(-90);
  await onFrom(76);

  // 30: the bay's number as the turned phone shows it, typed.
  await game.seed('seed_puzzle30.play');
  await wait(1);
  await press('Type your answer');
  await page.keyboard.insertText('79');
  await press('Submit');
  await onFrom(30);
  failOnProblems();
  console.log('PASSED: puzzles 68 and 76 solved by turning the phone over through its orientation sensor, not before; 30 by its typed answer');
} finally {
  await browser.close();
  await server.close();
}
