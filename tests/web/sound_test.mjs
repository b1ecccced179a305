// The page's sound as a phone's browser allows it, and its console: with the
// browsers' rule applied (headless Chromium does not enforce it, so the test
// does: a sound context made before the player's first gesture starts
// suspended and starts only from a gesture's end, never a touch's start),
// the first tap starts the sound; it plays through an AudioWorklet, not the
// deprecated ScriptProcessorNode; a button's click reaches it; and the
// game's info lines are console.log lines, not warnings.
//   node sound_test.mjs WEB_BUILD_DIR
import { checkWebBuild, serve, launch, PHONE, Finger, Game, waitForGame, fail } from './harness.mjs';

const [webDir] = process.argv.slice(2);
if (!webDir) fail('usage: sound_test.mjs WEB_BUILD_DIR');
await checkWebBuild(webDir);

// Before the page's own script: the rule, on every sound context the page
// makes, noting each refused start and the event each start came from. The
// browser's own record of activation cannot serve: the test's every look at
// the page counts as a gesture there. So the gestures are counted here, as
// Chromium counts them: a key, a mouse button pressed, a touch's end, a
// pointer lifted that is no mouse; each allows a start for 5 s.
function autoplayRule() {
  const Real = window.AudioContext;
  const note = window.qwAudio = { made: 0, refused: [], started: [] };
  let activatedAt = -Infinity;
  const activate = (e) => { if (e.isTrusted) activatedAt = performance.now(); };
  for (const type of ['keydown', 'mousedown', 'touchend']) window.addEventListener(type, activate, true);
  window.addEventListener('pointerup', (e) => { if (e.pointerType !== 'mouse') activate(e); }, true);
  const active = () => performance.now() - activatedAt < 5000;
  const during = () => (window.event ? window.event.type : 'no event');
  window.AudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      note.made++;
      this.qwHeld = activatedAt === -Infinity;
      // Held until a start is allowed: one the browser itself makes is taken back.
      const hold = () => { if (this.qwHeld && this.state === 'running') Real.prototype.suspend.call(this); };
      this.addEventListener('statechange', hold);
      hold();
    }
    resume() {
      if (this.qwHeld && !active()) {
        note.refused.push(during());
        return new Promise(() => {});  // as a browser leaves it: pending until allowed
      }
      this.qwHeld = false;
      note.started.push(during());
      return super.resume();
    }
  };
  window.webkitAudioContext = window.AudioContext;
}

const server = await serve(webDir, []);
const browser = await launch();
const problems = [], lines = [];
try {
  const context = await browser.newContext(PHONE);
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
  await context.addInitScript(autoplayRule);
  const page = await context.newPage();
  page.on('pageerror', (e) => problems.push(e.message));
  page.on('console', (m) => { lines.push({ type: m.type(), text: m.text() }); if (m.type() === 'error') problems.push(m.text()); });
  const game = new Game(page, server.url);
  const finger = await Finger.on(page);
  const wait = (s) => page.waitForTimeout(s * 1000);
  const loop = () => page.evaluate(() => Module.qwPage.loop());

  await page.goto(server.url + '?ads=off');
  await waitForGame(page);
  await wait(1);
  const made = await page.evaluate(() => window.qwAudio.made);
  if (made < 1) fail('the page made no sound context');
  if ((await loop()).audioContext === 'running') fail('the rule did not hold: the sound runs before any gesture');

  // The first tap (on the puzzle's empty top, where it changes nothing) starts the sound.
  await finger.tap([540, 330]);
  await wait(0.5);
  let now = await loop();
  if (now.audioContext !== 'running') {
    await finger.tap([540, 330]);  // and a second, as a player would try
    await wait(0.5);
    const rule = await page.evaluate(() => window.qwAudio);
    fail(`after two taps the sound is ${(await loop()).audioContext} (starts refused during: ${rule.refused.join(', ') || 'none'}; ` +
         `started during: ${rule.started.join(', ') || 'none'})`);
  }

  // Through the worklet: a button's click reaches the output.
  if (now.sound.output !== 'worklet') fail(`the sound plays through "${now.sound.output}", not an AudioWorklet`);
  const loudBefore = now.sound.loud;
  await finger.tap(await game.pointOf('Menu'));
  await wait(1);
  now = await loop();
  if (now.sound.blocks === 0 || now.sound.loud <= loudBefore)
    fail(`a click on Menu sent no sound: ${JSON.stringify(now.sound)}`);
  await finger.tap(await game.pointOf('Move progress'));  // the game logs an info line for it
  await wait(1);

  // Hidden the sound stops; shown it runs again without a new gesture.
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await wait(0.5);
  if ((await loop()).audioContext === 'running') fail('a hidden tab kept its sound running');
  await page.evaluate(() => {
    delete document.visibilityState;
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await wait(0.5);
  if ((await loop()).audioContext !== 'running') fail('the tab shown again left the sound stopped');

  // The console: no deprecated node, the game's info lines as plain log lines.
  const deprecated = lines.filter((l) => /ScriptProcessorNode/.test(l.text));
  if (deprecated.length) fail(`the console says: ${deprecated[0].text}`);
  const info = lines.filter((l) => /^\[info\] /.test(l.text));
  const warned = info.filter((l) => l.type !== 'log');
  if (!info.length) fail('the game logged no info line (Move progress logs one)');
  if (warned.length) fail(`the game's info lines are console ${warned[0].type}s: ${warned[0].text}`);

  const real = problems.filter((p) => !/GL Driver/.test(p));
  if (real.length) fail(`the page reported: ${real.join(' | ')}`);
  console.log('PASSED: the first tap starts the sound under the browsers\' rule, it plays through an AudioWorklet and a ' +
              'click reaches it, hidden it stops and shown it runs, and the game\'s info lines are log lines');
} finally {
  await browser.close();
  await server.close();
}
