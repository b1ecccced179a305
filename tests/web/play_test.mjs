// Plays one playthrough script on the browser build, in headless Chromium:
// the page runs it through the same script runner as
// `quizzlewick --headless --play` (index.html?play=NAME), and this prints
// what the runner printed and exits with its exit code.
//   node play_test.mjs WEB_BUILD_DIR SCRIPT [OPTION VALUE]...   (e.g. --ads off)
import path from 'node:path';
import { checkWebBuild, serve, launch, fail } from './harness.mjs';

const [webDir, script, ...options] = process.argv.slice(2);
if (!webDir || !script) fail('usage: play_test.mjs WEB_BUILD_DIR SCRIPT [OPTION VALUE]...');
await checkWebBuild(webDir);

const query = new URLSearchParams({ play: path.basename(script) });
for (let i = 0; i + 1 < options.length; i += 2) query.set(options[i].replace(/^--/, ''), options[i + 1]);
const server = await serve(webDir, [path.dirname(path.resolve(script))]);
const browser = await launch();
let code = 1;
try {
  const page = await browser.newPage({ viewport: { width: 540, height: 960 } });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${server.url}?${query}`);
  await page.waitForFunction(() => (window.qwPlay && window.qwPlay.exitCode !== null), null, { timeout: 120000 })
    .catch(() => fail(`${script}: the page did not finish the script in 120 s${errors.length ? ' (' + errors.join(' | ') + ')' : ''}`));
  const run = await page.evaluate(() => window.qwPlay);
  for (const line of run.out) console.log(line);
  for (const line of run.err) console.error(line);
  code = run.exitCode;
  console.log(`${script}: exit ${code} in the browser build`);
} finally {
  await browser.close();
  await server.close();
}
process.exit(code);
