// The invitation's page in headless Chromium (Debian's, driven by
// playwright-core): pixels equal to the native headless runs, the keys, the
// sound, and a console without errors or warnings.
//   node web_test.mjs URL SHOTS   (the site at URL, the native recordings at
//   URL/native; pictures of the page as a visitor sees it go to SHOTS)
import { chromium } from 'playwright-core';

const base = process.argv[2], shots = process.argv[3];
const RetraceHz = 70.086;
let failures = 0;
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
};

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--autoplay-policy=no-user-gesture-required'],
});
const complaints = [];
async function open(query) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') complaints.push(`${message.type()}: ${message.text()}`);
  });
  page.on('pageerror', (error) => complaints.push(`page error: ${error.message}`));
  await page.goto(`${base}/index.html${query}`);
  return page;
}

// How many of the canvas's pixels equal the picture's, and whether the sizes match.
async function compare(page, picture) {
  return page.evaluate(async (url) => {
    const image = new Image();
    image.src = url;
    await image.decode();
    const scratch = document.createElement('canvas');
    scratch.width = image.width;
    scratch.height = image.height;
    const context = scratch.getContext('2d', { willReadFrequently: true });
    context.drawImage(image, 0, 0);
    const expected = context.getImageData(0, 0, image.width, image.height).data;
    // What the page last put on its canvas.
    const screen = Page.image;
    if (screen.width !== image.width || screen.height !== image.height) return { sameSize: false, equal: 0, total: 1 };
    const actual = screen.data;
    let equal = 0;
    for (let i = 0; i < actual.length; i += 4)
      if (actual[i] === expected[i] && actual[i + 1] === expected[i + 1] && actual[i + 2] === expected[i + 2]) equal++;
    return { sameSize: true, equal, total: actual.length / 4 };
  }, picture);
}
const frame = (run, retrace) => `native/${run}/frames/${String(retrace).padStart(8, '0')}.png`;

// Stepped runs: the canvas at a retrace is the native run's frame, pixel for
// pixel. The title, whole at retrace 210, is also the page's picture of it.
for (const [retrace, what, shot] of [[60, 'the title fading in'], [210, 'the title', 'title'],
                                     [500, 'the main part after a page turn']]) {
  const page = await open(`?keys=${encodeURIComponent('6:Right 10:Escape')}&stop=${retrace}`);
  await page.waitForFunction(() => Page.ended !== null, null, { timeout: 60000 });
  const result = await compare(page, frame('right', retrace));
  check(result.sameSize && result.equal === result.total, `retrace ${retrace}, ${what}: ${result.equal} of ${result.total} pixels as the headless run`);
  if (shot) await page.screenshot({ path: `${shots}/${shot}.png` });
  await page.close();
}
{
  const page = await open(`?keys=${encodeURIComponent('6:Right 10:Escape')}&stop=100000`);
  await page.waitForFunction(() => Page.ended !== null, null, { timeout: 60000 });
  const last = await page.evaluate(() => Page.retrace);
  const result = await compare(page, `native/right/textframes/${String(last).padStart(8, '0')}.png`);
  check(result.sameSize && result.equal === result.total, `the end screen at retrace ${last}: ${result.equal} of ${result.total} pixels as the headless run`);
  await page.close();
}

// A played run: start by a click, the keys through the page, the sound.
{
  const page = await open('');
  await page.waitForFunction(() => !document.getElementById('start').disabled);
  const ready = await page.evaluate(() => performance.now());
  console.log(`     the page is ready to start ${ready.toFixed(0)} ms after navigation began`);
  await page.click('#start');
  const at = async (retrace) => page.waitForFunction((r) => Page.retrace >= r, retrace, { timeout: 60000 });
  const closer = async (runA, runB) => {
    const retrace = await page.evaluate(() => Page.retrace);
    const a = await compare(page, frame(runA, retrace)), b = await compare(page, frame(runB, retrace));
    return { retrace, a: a.equal / a.total, b: b.equal / b.total };
  };

  await at(Math.round(5 * RetraceHz));
  const [played0, time0] = await page.evaluate(() => [Page.soundStats.played, performance.now()]);
  await page.waitForTimeout(2000);
  const [played1, time1, rate, state, loudest, underruns] = await page.evaluate(() =>
    [Page.soundStats.played, performance.now(), Page.audio.sampleRate, Page.audio.state, Page.loudest, Page.soundStats.underruns]);
  const perSecond = ((played1 - played0) * 1000) / (time1 - time0);
  check(state === 'running', `the AudioContext runs (${state}, ${rate} frames a second)`);
  check(Math.abs(perSecond - rate) < 0.1 * rate, `the page consumes ${Math.round(perSecond)} frames of sound a second`);
  check(loudest > 1000, `the sound is not silent (loudest sample ${loudest}; ${underruns} quanta played empty)`);

  const [intervals, latency] = await page.evaluate(async () => {
    const gaps = Page.shownAt.slice(1).map((t, i) => t - Page.shownAt[i]);
    const mean = gaps.reduce((a, b) => a + b, 0) / gaps.length;
    const sd = Math.sqrt(gaps.reduce((a, b) => a + (b - mean) ** 2, 0) / gaps.length);
    // What is queued rises by a retrace's sound as each picture comes and
    // falls as it plays: its mean over a second, taken ten times.
    let queued = 0;
    for (let i = 0; i < 10; i++) {
      queued += Page.soundStats.fill / Page.audio.sampleRate / 10;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    return [{ mean, sd, longest: Math.max(...gaps), count: gaps.length },
            { ahead: queued, base: Page.audio.baseLatency || 0, output: Page.audio.outputLatency || 0 }];
  });
  console.log(`     frames: ${intervals.count} intervals, mean ${intervals.mean.toFixed(2)} ms (70.086 Hz is 14.27 ms), ` +
              `sd ${intervals.sd.toFixed(2)} ms, longest ${intervals.longest.toFixed(1)} ms`);
  const total = latency.ahead + latency.base + latency.output;
  check(total < 0.1, `sound latency ${(1000 * total).toFixed(1)} ms: ${(1000 * latency.ahead).toFixed(1)} ms queued on average, ` +
                     `${(1000 * latency.base).toFixed(1)} ms in the context, ${(1000 * latency.output).toFixed(1)} ms to the device`);

  await at(600);
  await page.keyboard.press('ArrowRight');
  await at(740);
  const turned = await closer('turned', 'plain');
  await page.screenshot({ path: `${shots}/main-part.png` });
  check(turned.a > turned.b, `Right turns the page: at retrace ${turned.retrace} ${(100 * turned.a).toFixed(1)} % of pixels as with the turn, ${(100 * turned.b).toFixed(1)} % as without`);

  await at(800);
  await page.keyboard.down('ShiftRight');
  await at(870);
  await page.keyboard.up('ShiftRight');
  await at(960);
  const shifted = await closer('turned-shift', 'turned');
  check(shifted.a > shifted.b, `right Shift turns the logo: at retrace ${shifted.retrace} ${(100 * shifted.a).toFixed(1)} % of pixels as with it held, ${(100 * shifted.b).toFixed(1)} % as without`);

  await page.keyboard.press('Escape');
  await page.waitForFunction(() => Page.ended !== null, null, { timeout: 30000 });
  const end = await page.evaluate(() => [Page.canvas.width, Page.canvas.height, Page.ended.status, !document.getElementById('again').hidden]);
  await page.screenshot({ path: `${shots}/end-screen.png` });
  check(end[0] === 720 && end[1] === 400 && end[2] === 0 && end[3], `Escape leads to the end screen (${end[0]} x ${end[1]}, status ${end[2]}, play again shown)`);
  await page.close();
}

check(complaints.length === 0, `no error or warning on the console${complaints.length ? ': ' + complaints.join(' | ') : ''}`);
await browser.close();
process.exit(failures ? 1 : 0);
