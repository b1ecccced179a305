// Transfer codes on a phone's browser (390 x 844 at pixel ratio 3, touch):
// in Enter a code a long press on the field lands on a text field (where
// the phone offers Paste), and that Paste puts another phone's code in the
// field; the game's Paste reads a code copied in another app through the
// browser's clipboard, inside the tap; the long code (the length of a
// finished game's, and more) is drawn, no texture refused; and Move
// progress copies inside the tap too.
//   node codes_test.mjs WEB_BUILD_DIR
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { checkWebBuild, serve, launch, PHONE, Finger, Game, waitForGame, decodePng, fail, openPhonePage } from './harness.mjs';

const [webDir] = process.argv.slice(2);
if (!webDir) fail('usage: codes_test.mjs WEB_BUILD_DIR');
await checkWebBuild(webDir);
const here = path.dirname(fileURLToPath(import.meta.url));

const server = await serve(webDir, [here]);
const browser = await launch();
try {
  const { context, page, game, finger, wait, logged, failOnProblems } = await openPhonePage(browser, server.url, { clipboard: true, shims: true });
  await page.goto(server.url + '?ads=off');
  await waitForGame(page);
  await wait(1);

  // -- a transfer code from elsewhere --------------------------------------------------
  // Another phone's code, put on the clipboard by its own Move progress.
  const other = await browser.newContext(PHONE);
  await other.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
  const otherPage = await other.newPage();
  const otherGame = new Game(otherPage, server.url);
  await otherGame.seed('seed_spinner.play');
  const otherFinger = await Finger.on(otherPage);
  await otherFinger.tap(await otherGame.pointOf('Menu'));
  await otherPage.waitForTimeout(800);
  await otherFinger.tap(await otherGame.pointOf('Move progress'));
  await otherPage.waitForTimeout(800);
  const oneCode = await otherPage.evaluate(() => navigator.clipboard.readText());
  if (!/^[0-9A-Z]{4}(-[0-9A-Z]{1,4})+$/.test(oneCode)) fail(`the other phone's Move progress copied "${oneCode}", not a code`);
  await page.bringToFront();

  await finger.tap(await game.pointOf('Menu'));
  await wait(0.8);
  await finger.tap(await game.pointOf('Enter a code'));
  await wait(0.8);
  const codeField = await game.pointOf('Transfer code');
  await finger.tap(codeField);
  await wait(0.3);
  const pressed = await page.evaluate(([x, y]) => {
    const e = document.elementFromPoint(x, y);
    return e ? { id: e.id, pointer: getComputedStyle(e).pointerEvents, select: getComputedStyle(e).userSelect } : null;
  }, [codeField.x, codeField.y]);
  if (!pressed || pressed.id !== 'typing' || pressed.pointer === 'none' || pressed.select === 'none')
    fail(`a long press on the code's field lands on ${JSON.stringify(pressed)}, not a text field that offers Paste`);

  // The phone's own Paste from that long press: the browser's paste into the focused field.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Unidentified', code: '', commands: ['paste'] });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Unidentified', code: '' });
  await wait(0.4);
  const longPressed = await page.evaluate(() => Module.qwPage.field('Transfer code'));
  if (!longPressed || longPressed.text !== oneCode)
    fail(`the phone's Paste into the field left ${JSON.stringify(longPressed)}, not the code copied (${oneCode})`);

  // Then a code as long as a finished game's, and longer (the code copied
  // over and over), copied in the other phone's app, through the game's Paste.
  let code = oneCode;
  while (code.length < 600) code += '-' + oneCode;
  await otherPage.bringToFront();
  await otherPage.evaluate((text) => navigator.clipboard.writeText(text), code);
  await other.close();
  await page.bringToFront();
  await page.evaluate(() => { window.qwClipboardCalls.length = 0; });
  const paste = await game.pointNow('Paste');
  if (!paste) fail('Enter a code offers no Paste for a code copied in another app');
  await finger.tap(paste);
  let pasted = null;
  for (let i = 0; i < 25 && !(pasted && pasted.text); i++) {
    await wait(0.2);
    pasted = await page.evaluate(() => Module.qwPage.field('Transfer code'));
  }
  if (!pasted || pasted.text !== code)
    fail(`Paste put ${JSON.stringify(pasted)} in the field, not the code copied elsewhere (${code.length} characters)`);
  const reads = await page.evaluate(() => window.qwClipboardCalls);
  if (!reads.some((c) => c.what === 'read' && c.during === 'touchend'))
    fail(`Paste read the clipboard outside the tap: ${JSON.stringify(reads)}`);

  // The long code is drawn: the field's end shows ink, and no texture was refused.
  await wait(0.5);
  const shot = decodePng(await page.screenshot());
  const ratio = shot.width / PHONE.viewport.width;
  let ink = 0;
  for (let dx = 10; dx < 150; dx += 2) {
    for (let dy = -12; dy <= 12; dy += 2) {
      const p = shot.at(Math.round((codeField.x + dx) * ratio), Math.round((codeField.y + dy) * ratio));
      if (p[0] < 110 && p[1] < 110 && p[2] < 110) ink++;
    }
  }
  const refused = logged.filter((l) => /cannot make a texture/.test(l));
  if (refused.length || ink < 10) fail(`the pasted code of ${code.length} characters is not drawn (${ink} dark pixels at the field's end): ${refused.join(' | ')}`);

  // -- a code copied out ------------------------------------------------------------------
  await finger.tap(await game.pointOf('Cancel'));
  await wait(0.8);
  await page.evaluate(() => { window.qwClipboardCalls.length = 0; });
  await finger.tap(await game.pointOf('Move progress'));
  await wait(0.8);
  const copies = await page.evaluate(() => window.qwClipboardCalls);
  if (!copies.some((c) => c.what === 'copy' && c.during === 'touchend'))
    fail(`Move progress copied outside the tap: ${JSON.stringify(copies)}`);
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  if (!/^[0-9A-Z]{4}(-[0-9A-Z]{1,4})+$/.test(copied)) fail(`Move progress put "${copied}" on the clipboard`);

  failOnProblems();
  console.log('PASSED: a long press on the code field lands on a text field and its Paste takes a code; the game\'s Paste reads a code copied elsewhere inside the tap; the long code is drawn; Move progress copies inside the tap');
} finally {
  await browser.close();
  await server.close();
}
