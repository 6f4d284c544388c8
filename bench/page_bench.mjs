// The page's CPU a frame beside an idle page that redraws a 320 x 200 canvas
// every frame, in headless Chromium, interleaved: for each round each site's
// show in its main part, then the idle page, and the idle page again with an
// AudioWorklet playing silence at the card's rate (what any page that plays
// sound costs here, before a sample of its own), SECONDS each (5 unless
// given). Three measures a frame: the main thread's task time by Chromium's
// own count (TaskDuration: wall time, which a thread woken on the other core
// can stretch), the main thread's CPU by the kernel's count (schedstat, in
// ns), and the CPU of all of Chromium's processes (the audio threads, the
// compositor, the GPU process's software drawing), from /proc: work moved off
// the main thread is still counted there. Prints each measure and the
// medians, and each site's median ratio to each idle page.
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

// CPU seconds of the renderers' main threads (each renderer's first thread),
// by the kernel's count: one page is open at a time, the others' are idle.
function mainThreadSeconds() {
  const out = execSync("for p in $(pgrep -f -- '--type=renderer'); do cut -d' ' -f1 /proc/$p/schedstat 2>/dev/null; done; true").toString();
  return out.trim().split('\n').filter(Boolean).reduce((sum, line) => sum + Number(line), 0) / 1e9;
}

// [main thread's task time, main thread's CPU, all processes' CPU] in ms a frame.
const Measures = [0, 1, 2];
async function cpuPerFrame(page, frames) {
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const busy = async () => (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const sample = async () => [await busy(), mainThreadSeconds(), chromiumSeconds(), await page.evaluate(frames)];
  const before = await sample();
  await page.waitForTimeout(1000 * seconds);
  const after = await sample();
  const shown = after[3] - before[3];
  return Measures.map((k) => (1000 * (after[k] - before[k])) / shown);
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

async function idle(site, query) {
  const page = await browser.newPage(Desktop);
  await page.goto(`${site}/idle.html${query}`);
  await page.waitForFunction(() => window.ready, null, { timeout: 10000 });
  await page.waitForTimeout(500);
  const cpu = await cpuPerFrame(page, () => window.frames);
  await page.close();
  return cpu;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = ([tasks, main, all]) =>
  `${tasks.toFixed(2)} ms of tasks (main thread CPU ${main.toFixed(2)}, all processes ${all.toFixed(2)})`;
const Yardsticks = [['idle page', ''], ['idle page with silent sound', '?sound']];
const shows = sites.map(() => []), idles = Yardsticks.map(() => []);
for (let round = 0; round < rounds; round++) {
  const line = [];
  for (const [i, site] of sites.entries()) {
    shows[i].push(await show(site));
    line.push(`site ${i + 1} ${ms(shows[i].at(-1))}`);
  }
  for (const [k, [name, query]] of Yardsticks.entries()) {
    idles[k].push(await idle(sites[0], query));
    line.push(`${name} ${ms(idles[k].at(-1))}`);
  }
  console.log(`round ${round + 1}: ${line.join(', ')}`);
}
const medians = (runs) => Measures.map((k) => median(runs.map((run) => run[k])));
for (const [k, [name]] of Yardsticks.entries()) console.log(`median CPU a frame: ${name} ${ms(medians(idles[k]))}`);
for (const [i, site] of sites.entries()) {
  console.log(`  ${site}: the show ${ms(medians(shows[i]))}`);
  for (const [k, [name]] of Yardsticks.entries()) {
    const [tasks, main, all] = Measures.map((m) => median(shows[i].map((run, round) => run[m] / idles[k][round][m])));
    console.log(`    against the ${name}: ${tasks.toFixed(2)}x in tasks, ${main.toFixed(2)}x in the main thread's CPU, ` +
                `${all.toFixed(2)}x in all (medians of each round's ratio)`);
  }
}
await browser.close();
