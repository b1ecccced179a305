// A phone's word keyboard on the page, as a phone's browser drives it (390
// x 844 at pixel ratio 3, touch): a predictive keyboard composes the word
// "no" on puzzle 7 ("n", "no", then commits it), the field shows the word
// as it grows and the game takes it once; a backspace inside a word changes
// only the word, one after it deletes a letter; and the keyboard's Enter
// (Go) sends "no", which solves the puzzle.
//   node words_test.mjs WEB_BUILD_DIR
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { checkWebBuild, serve, launch, fail, openPhonePage } from './harness.mjs';

const [webDir] = process.argv.slice(2);
if (!webDir) fail('usage: words_test.mjs WEB_BUILD_DIR');
await checkWebBuild(webDir);
const here = path.dirname(fileURLToPath(import.meta.url));

const server = await serve(webDir, [here]);
const browser = await launch();
try {
  const { context, page, game, finger, wait, failOnProblems } = await openPhonePage(browser, server.url);
  const field = () => page.evaluate(() => Module.qwPage.field());
  await game.seed('seed_typed.play');
  await game.until('PuzzleNumber', 7, 'after the set-up script');
  await wait(1);
  await finger.tap(await game.pointOf('Type your answer'));
  await wait(0.3);
  if ((await page.evaluate(() => document.activeElement.id)) !== 'typing') fail('a tap on the answer field did not focus the page\'s text field');

  // -- a word composed -------------------------------------------------------------
  const cdp = await context.newCDPSession(page);
  const steps = [];
  for (const word of ['n', 'no']) {
    await cdp.send('Input.imeSetComposition', { text: word, selectionStart: word.length, selectionEnd: word.length });
    await wait(0.25);
    steps.push(await field());
  }
  await cdp.send('Input.insertText', { text: 'no' });  // the keyboard commits the word
  await wait(0.25);
  const committed = await field();
  if (!committed || committed.text !== 'no' || committed.composing !== '')
    fail(`"n", "no" composed and "no" committed left the field with ${JSON.stringify(committed)} (while composing: ${JSON.stringify(steps)})`);
  if (steps[0].text !== '' || steps[0].composing !== 'n' || steps[1].text !== '' || steps[1].composing !== 'no')
    fail(`while "no" was composed the field showed ${JSON.stringify(steps)}, not the word as it grew`);

  // A backspace inside a word shortens the word; one after it deletes a letter.
  for (const word of ['x', 'xy', 'x']) {
    await cdp.send('Input.imeSetComposition', { text: word, selectionStart: word.length, selectionEnd: word.length });
    await wait(0.2);
  }
  await cdp.send('Input.insertText', { text: 'x' });
  await wait(0.25);
  const withX = await field();
  if (withX.text !== 'nox') fail(`composing "x", "xy", backspace, and committing "x" after "no" gave ${JSON.stringify(withX)}`);
  // A phone keyboard's Backspace: key code 8 with no physical key behind it.
  for (const type of ['rawKeyDown', 'keyUp'])
    await cdp.send('Input.dispatchKeyEvent', { type, key: 'Backspace', code: '', windowsVirtualKeyCode: 8 });
  await wait(0.25);
  const afterBackspace = await field();
  if (afterBackspace.text !== 'no') fail(`a backspace after the committed "x" left ${JSON.stringify(afterBackspace)}, not "no"`);

  // A phone keyboard's Enter (Go): key code 13 with no physical key behind it.
  for (const type of ['rawKeyDown', 'char', 'keyUp'])
    await cdp.send('Input.dispatchKeyEvent', { type, key: 'Enter', code: '', windowsVirtualKeyCode: 13, ...(type === 'char' ? { text: '\r' } : {}) });
  await game.until('PuzzleNumber7IsCompleted', 1, 'after "no" and the keyboard\'s Enter on puzzle 7', 5);

  failOnProblems();
  console.log('PASSED: a composed word shows as it grows and is typed once; backspace inside and after it; "no" solves puzzle 7');
} finally {
  await browser.close();
  await server.close();
}
