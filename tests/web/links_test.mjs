// The menu's links on the browser build, in headless Chromium: Privacy opens
// the privacy policy served beside the game (privacy.html), which loads, and
// Rate opens the store's web page, since a browser opens no store app's
// market: link. Nothing leaves the machine: every other request is refused.
//   node links_test.mjs WEB_BUILD_DIR
import { checkWebBuild, serve, launch, PHONE, Finger, waitForGame, fail } from './harness.mjs';

const [webDir] = process.argv.slice(2);
if (!webDir) fail('usage: links_test.mjs WEB_BUILD_DIR');
await checkWebBuild(webDir);

const server = await serve(webDir, []);
const browser = await launch();
const context = await browser.newContext(PHONE);
const outside = [];  // what was asked of other hosts, refused
await context.route('**/*', (route) => {
  const url = route.request().url();
  if (url.startsWith(server.url)) return route.continue();
  outside.push(url);
  return route.abort();
});
const page = await context.newPage();
const wait = (s) => page.waitForTimeout(s * 1000);
async function press(finger, name) {
  const deadline = Date.now() + 10000;
  for (;;) {
    const at = await page.evaluate((n) => Module.qwPage.pressPoint(n), name);
    if (at) return finger.tap({ x: at[0], y: at[1] });
    if (Date.now() > deadline) fail(`nothing named "${name}" takes presses`);
    await wait(0.2);
  }
}
// The tab a press opens.
async function tabOpenedBy(finger, name) {
  const opened = context.waitForEvent('page', { timeout: 10000 }).catch(() => fail(`${name} opened no tab`));
  await press(finger, name);
  return opened;
}

try {
  await page.goto(server.url + '?ads=off');
  await waitForGame(page);
  const finger = await Finger.on(page);
  await wait(1);
  await press(finger, 'Menu');
  await wait(0.6);

  const privacy = await tabOpenedBy(finger, 'Privacy');
  await privacy.waitForLoadState('load');
  if (privacy.url() !== server.url + 'privacy.html') fail(`Privacy opened ${privacy.url()}, not the policy beside the game`);
  const title = await privacy.title();
  if (!/Privacy policy/.test(title)) fail(`the privacy tab is titled "${title}"`);
  await privacy.close();

  await tabOpenedBy(finger, 'Rate');
  const want = 'https://play.google.com/store/apps/details?id=com.quizzlewick.game';
  const deadline = Date.now() + 5000;
  while (!outside.includes(want) && Date.now() < deadline) await wait(0.1);
  if (!outside.includes(want)) fail(`Rate did not open ${want} (asked of other hosts: ${outside.join(', ') || 'nothing'})`);
  console.log('links: Privacy opens privacy.html beside the game, Rate the store\'s web page');
} finally {
  await browser.close();
  await server.close();
}
