// The page's CPU a frame on the main thread beside an idle page that
// redraws a 320 x 200 canvas every frame, in headless Chromium by its own
// count (TaskDuration), interleaved: for each round each site's show in its
// main part, then the idle page, SECONDS each (5 unless given). Beside it the CPU of all of
// Chromium's processes (the audio thread, the compositor, the GPU process's
// software drawing) a frame, from /proc: work moved off the main thread is
// still counted there. Prints each measure and the medians, and each site's
// median ratio to the idle page.
//   node page_bench.mjs ROUNDS SECONDS URL...   (each URL a site with idle.html beside index.html)
import { chromium } from 'playwright-core';
import { execSync } from 'node:child_process';

const rounds = Number(process.argv[2]), seconds = Number(process.argv[3]);
const sites = process.argv.slice(4);
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  // invite.test: the page by a name that is not localhost, not a secure
  // context, where its sound takes the buffers path instead of the worklet.
  args: ['--no-sandbox', '--disable-gpu', '--autoplay-policy=no-user-gesture-required',
         '--host-resolver-rules=MAP invite.test 127.0.0.1'],
});
const Desktop = { viewport: { width: 1280, height: 800 } };

// CPU seconds of every process of Chromium's, by its clock ticks in /proc.
const TicksPerSecond = Number(execSync('getconf CLK_TCK'));
function chromiumSeconds() {
  const out = execSync("for p in $(pgrep -f /usr/lib/chromium/chromium); do cut -d' ' -f14,15 /proc/$p/stat 2>/dev/null; done").toString();
  return out.trim().split('\n').reduce((sum, line) => sum + line.split(' ').reduce((a, b) => a + Number(b), 0), 0) / TicksPerSecond;
}

// [main thread, all processes] in ms a frame.
async function cpuPerFrame(page, frames) {
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const busy = async () => (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const [busy0, all0, frames0] = [await busy(), chromiumSeconds(), await page.evaluate(frames)];
  await page.waitForTimeout(1000 * seconds);
  const [busy1, all1, frames1] = [await busy(), chromiumSeconds(), await page.evaluate(frames)];
  const shown = frames1 - frames0;
  return [(1000 * (busy1 - busy0)) / shown, (1000 * (all1 - all0)) / shown];
}

async function show(site) {
  const page = await browser.newPage(Desktop);
  await page.goto(`${site}/index.html`);
  await page.waitForFunction(() => !document.getElementById('start').disabled, null, { timeout: 60000 });
  await page.click('#start');
  // The main part: the logo turning behind the text pages.
  await page.waitForFunction(() => Page.retrace >= 700, null, { timeout: 60000 });
  const cpu = await cpuPerFrame(page, () => Page.frames);
  await page.close();
  return cpu;
}

async function idle(site) {
  const page = await browser.newPage(Desktop);
  await page.goto(`${site}/idle.html`);
  await page.waitForTimeout(500);
  const cpu = await cpuPerFrame(page, () => window.frames);
  await page.close();
  return cpu;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = ([main, all]) => `${main.toFixed(2)} ms (all processes ${all.toFixed(2)})`;
const shows = sites.map(() => []), idles = [];
for (let round = 0; round < rounds; round++) {
  const line = [];
  for (const [i, site] of sites.entries()) {
    shows[i].push(await show(site));
    line.push(`site ${i + 1} ${ms(shows[i].at(-1))}`);
  }
  idles.push(await idle(sites[0]));
  console.log(`round ${round + 1}: ${line.join(', ')}, idle page ${ms(idles.at(-1))}`);
}
const column = (runs, k) => runs.map((run) => run[k]);
console.log(`median CPU a frame: idle page ${ms([0, 1].map((k) => median(column(idles, k))))}`);
for (const [i, site] of sites.entries()) {
  const ratios = [0, 1].map((k) => median(shows[i].map((run, round) => run[k] / idles[round][k])));
  console.log(`  ${site}: the show ${ms([0, 1].map((k) => median(column(shows[i], k))))}; ` +
              `${ratios[0].toFixed(2)}x the idle page on the main thread, ${ratios[1].toFixed(2)}x in all (medians of each round's ratio)`);
}
await browser.close();
