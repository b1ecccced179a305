// A tab of the game played by touch, for the browser tests and benchmarks
// that play more than one tab or profile: solves puzzles 1 and 2, goes on,
// waits until the progress is kept (Module.qwPage.kept()) and reads what the
// game shows. A failed expectation throws CaseFailed.
import { Finger, waitForGame } from './harness.mjs';

// How the first puzzles are solved (in the game's 1080 x 1920 frame): 1 by
// laying the spare ONE across the equals sign, 2 by the watermelon (the
// biggest), 3 by the sun (the tallest).
const SOLUTIONS = {
  1: (finger) => finger.drag([540, 1325], [710, 865], 0.5),
  2: (finger) => finger.tap([760, 1275]),
  3: (finger) => finger.tap([760, 825]),
};
export class CaseFailed extends Error {}
export const check = (ok, why) => { if (!ok) throw new CaseFailed(why); };

// One tab of the game, played by touch.
export class Tab {
  constructor(page, name) {
    this.page = page;
    this.name = name;
    this.errors = [];
    page.on('pageerror', (e) => this.errors.push(e.message));
    page.on('console', (m) => { if (process.env.QW_WEB_VERBOSE) console.log(`${name}:`, m.text()); });
  }

  static async open(context, url, name, started = true) {
    const tab = new Tab(await context.newPage(), name);
    await tab.page.goto(url);
    if (started) await tab.started();
    return tab;
  }

  async started() {
    await waitForGame(this.page);
    this.finger = await Finger.on(this.page);
    await this.page.waitForTimeout(1000);
  }

  wait(s) { return this.page.waitForTimeout(s * 1000); }
  pref(key) { return this.page.evaluate((k) => Module.qwPage.prefInt(k, 0), key); }
  status() { return this.page.evaluate(() => document.getElementById('status').textContent); }
  shown() { return this.page.evaluate(() => Module.qwPage.shownText()); }

  async until(what, test, seconds = 20) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      const got = await test();
      if (got === true) return;
      if (Date.now() > deadline) throw new CaseFailed(`${this.name}: ${what} (${got})`);
      await this.wait(0.2);
    }
  }
  async expectPref(key, value, when) {
    const got = await this.pref(key);
    check(got === value, `${this.name}, ${when}: ${key} is ${got}, expected ${value}`);
  }
  untilPref(key, value, when) {
    return this.until(`${when}: ${key} never became ${value}`, async () => (await this.pref(key)) === value || await this.pref(key));
  }

  // Solves puzzle n (1 to 3), which is on screen. A tab behind another gets
  // no animation frames, so it is brought to the front first.
  async solve(n) {
    await this.page.bringToFront();
    await SOLUTIONS[n](this.finger);
    await this.untilPref(`PuzzleNumber${n}IsCompleted`, 1, `after solving puzzle ${n}`);
  }
  // Next is pressed until the game moves on: it shows once the completion panel is up.
  async next(to) {
    await this.page.bringToFront();
    await this.until(`Next never led to puzzle ${to}`, async () => {
      if ((await this.pref('PuzzleNumber')) === to) return true;
      const at = await this.page.evaluate(() => Module.qwPage.pressPoint('Next'));
      if (at) await this.finger.tap({ x: at[0], y: at[1] });
      await this.wait(0.3);
      return `at puzzle ${await this.pref('PuzzleNumber')}`;
    });
    await this.wait(2.5);
  }
  // Waits until every change is kept; the time from the first change not
  // yet kept to the end of the copy that kept it, in ms.
  async kept(when) {
    await this.until(`${when}: the progress is never kept (${await this.page.evaluate(() => JSON.stringify(Module.qwPage.saving))})`,
                     () => this.page.evaluate(() => Module.qwPage.kept()), 15);
    return this.page.evaluate(() => Math.round(Module.qwPage.saving.lastKeptMs));
  }
  async told(pattern, when, seconds = 15) {
    await this.until(`${when}: the game never said ${pattern}`, async () => pattern.test(await this.shown()) || JSON.stringify(await this.shown()), seconds);
  }
}
