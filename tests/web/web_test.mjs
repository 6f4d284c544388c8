// The invitation's page in headless Chromium (Debian's, driven by
// playwright-core): the poster, pixels equal to the native headless runs,
// the keys (and only those), the controls by keyboard, swipes, the sound
// (also where AudioWorklet is not offered), the end screen's links, phone
// layouts, the page as one file from the disk, and a console without errors
// or warnings.
//   node web_test.mjs URL SHOTS FILE   (the site at URL, the native
//   recordings at URL/native; pictures of the page as a visitor sees it go
//   to SHOTS; FILE: the single-file page on disk)
import { chromium } from 'playwright-core';

const base = process.argv[2], shots = process.argv[3], singleFile = process.argv[4];
const RetraceHz = 70.086;
let failures = 0;
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
};

// A name that is not localhost, for the page as a phone on the party's
// network opens it: plain http there is not a secure context.
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--autoplay-policy=no-user-gesture-required',
         '--host-resolver-rules=MAP invite.test 127.0.0.1'],
});
const complaints = [];
const Desktop = { viewport: { width: 1280, height: 800 } };
async function open(query, options = Desktop, url = `${base}/index.html`) {
  const page = await browser.newPage(options);
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning')
      complaints.push(`${message.type()}: ${message.text()} (${message.location()?.url || page.url()})`);
  });
  page.on('pageerror', (error) => complaints.push(`page error: ${error.message}`));
  // What the page's canvas shows, read from a copy made for reading (the
  // page's own canvas is for drawing: reading it back warns).
  await page.addInitScript(() => {
    window.CanvasPixels = () => {
      const copy = document.createElement('canvas');
      copy.width = Page.canvas.width;
      copy.height = Page.canvas.height;
      const context = copy.getContext('2d', { willReadFrequently: true });
      context.drawImage(Page.canvas, 0, 0);
      return context.getImageData(0, 0, copy.width, copy.height);
    };
  });
  await page.goto(`${url}${query}`);
  return page;
}
const ready = (page) => page.waitForFunction(() => !document.getElementById('start').disabled, null, { timeout: 60000 });
// The keys the page hands the machine, as SendKey sees them.
const spyOnKeys = (page) => page.evaluate(() => {
  window.sentKeys = [];
  const send = SendKey;
  window.SendKey = (name, kind) => { window.sentKeys.push(`${name}:${kind}`); send(name, kind); };
});

// How many of the canvas's pixels equal the picture's, and whether the sizes
// match; or those of an element (an image's id), or of given RGBA pixels
// ({ width, height, data }) taken from another page.
async function compare(page, picture, source = null) {
  return page.evaluate(async ([url, source]) => {
    const image = new Image();
    image.src = url;
    await image.decode();
    const scratch = document.createElement('canvas');
    scratch.width = image.width;
    scratch.height = image.height;
    const context = scratch.getContext('2d', { willReadFrequently: true });
    context.drawImage(image, 0, 0);
    const expected = context.getImageData(0, 0, image.width, image.height).data;
    // What the page last put on its canvas, or what the element shows.
    let screen = source?.data ? source : null;
    if (!source) screen = CanvasPixels();
    if (typeof source === 'string') {
      const shown = document.getElementById(source);
      const own = document.createElement('canvas');
      own.width = shown.naturalWidth;
      own.height = shown.naturalHeight;
      const ownContext = own.getContext('2d', { willReadFrequently: true });
      ownContext.drawImage(shown, 0, 0);
      screen = ownContext.getImageData(0, 0, own.width, own.height);
    }
    if (screen.width !== image.width || screen.height !== image.height) return { sameSize: false, equal: 0, total: 1 };
    const actual = screen.data;
    let equal = 0;
    for (let i = 0; i < actual.length; i += 4)
      if (actual[i] === expected[i] && actual[i + 1] === expected[i + 1] && actual[i + 2] === expected[i + 2]) equal++;
    return { sameSize: true, equal, total: actual.length / 4 };
  }, [picture, source]);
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

// The poster: before the show, the title picture as the machine shows it at
// retrace 210, the party's words as text, the tags a link preview reads, and
// one start control. Every control is reached by Tab; the browser's keys
// keep their meaning before the show and during it; Enter on the focused
// start control starts it.
{
  const page = await open('');
  await ready(page);
  const poster = await compare(page, frame('right', 210), 'poster');
  check(poster.sameSize && poster.equal === poster.total, `the poster is the title at retrace 210: ${poster.equal} of ${poster.total} pixels`);
  const words = await page.evaluate(() => ({
    name: document.querySelector('#about h1').textContent,
    when: document.querySelector('#about p').textContent,
    start: document.getElementById('start').textContent,
    tags: ['og:title', 'og:description', 'og:image'].map((p) => document.querySelector(`meta[property="${p}"]`)?.content ?? ''),
  }));
  check(words.name === 'KYMATIC 2027' && /23 .* 25 July 2027/.test(words.when) && /Norrvik/.test(words.when),
        `the party's name, dates and place as text: "${words.name}", "${words.when}"`);
  check(words.start === 'press a key or click to start', `the start control says "${words.start}"`);
  check(words.tags[0] && /July 2027/.test(words.tags[1]) && words.tags[2] === 'poster.png', `link-preview tags: ${words.tags.join(' | ')}`);
  const poster1600 = await page.evaluate(async () => {
    const image = new Image();
    image.src = 'poster.png';
    await image.decode();
    return [image.width, image.height];
  });
  check(poster1600[0] === 1600 && poster1600[1] === 1200, `the preview's poster is ${poster1600.join(' x ')} (4:3)`);
  await page.screenshot({ path: `${shots}/poster.png` });

  const names = [];
  for (let i = 0; i < 16; i++) {
    await page.keyboard.press('Tab');
    names.push(await page.evaluate(() => {
      const element = document.activeElement;
      return element === document.body ? '(page)' : element.getAttribute('aria-label') || element.textContent.trim();
    }));
  }
  const controls = ['press a key or click to start', 'previous page', 'next page', 'left Shift: hold to tilt the logo',
                    'right Shift: hold to turn the logo', 'Ctrl: hold to roll the logo', 'Escape: end the show', 'mute',
                    'volume', 'full screen'];
  check(controls.every((name) => names.includes(name)) && names[0] === controls[0], `Tab reaches every control, the start first: ${names.join(', ')}`);

  // Keys as the browser would send them, and whether the page cancelled each.
  const cancelled = () => page.evaluate(() => {
    const seen = {};
    const note = (event) => { seen[(event.ctrlKey ? 'Ctrl+' : '') + event.code] = event.defaultPrevented; };
    window.addEventListener('keydown', note);
    for (const [code, key, ctrlKey] of [['F5', 'F5'], ['F11', 'F11'], ['F12', 'F12'], ['Tab', 'Tab'], ['KeyR', 'r', true],
                                        ['KeyL', 'l', true], ['KeyF', 'f', true], ['Space', ' '], ['Enter', 'Enter'],
                                        ['ArrowRight', 'ArrowRight']])
      window.dispatchEvent(new KeyboardEvent('keydown', { code, key, ctrlKey: Boolean(ctrlKey), cancelable: true, bubbles: true }));
    window.removeEventListener('keydown', note);
    return seen;
  });
  const browserKeys = (seen) => Object.entries(seen).filter(([code]) => code !== 'ArrowRight');
  await page.focus('#fullscreen');
  const before = await cancelled();
  // The arrow, a plain key, started the show; the rest were left alone.
  check(browserKeys(before).every(([, prevented]) => !prevented), `before the show the browser's keys are left alone: ${JSON.stringify(before)}`);
  await page.reload();
  await ready(page);
  await page.focus('#start');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => Page.retrace > 100, null, { timeout: 30000 });
  const during = await cancelled();
  check(browserKeys(during).every(([, prevented]) => !prevented) && during.ArrowRight === true,
        `during the show only its keys are taken: ${JSON.stringify(during)}`);
  await page.close();
}

// A phone held upright, then sideways: "tap", a tap on the picture starts the
// show, a swipe to the left turns the page on (Right), the picture fills the
// width (upright) or the height (sideways).
for (const [width, height, name] of [[390, 844, 'upright'], [844, 390, 'sideways']]) {
  const page = await open('', { viewport: { width, height }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  await ready(page);
  const start = await page.evaluate(() => document.getElementById('start').textContent);
  check(start === 'tap to start', `phone ${name}: the start control says "${start}"`);
  await page.screenshot({ path: `${shots}/phone-${name}-poster.png` });
  const box = await page.evaluate(() => { const r = document.getElementById('picture').getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; });
  await page.touchscreen.tap(box[0] + box[2] * 0.3, box[1] + box[3] * 0.3);
  await page.waitForFunction(() => Page.retrace >= 600, null, { timeout: 60000 });
  await spyOnKeys(page);
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
  const y = box[1] + box[3] / 2;
  await touch('touchStart', box[0] + box[2] * 0.8, y);
  for (const part of [0.65, 0.5, 0.35, 0.2]) await touch('touchMove', box[0] + box[2] * part, y + 3);
  await touch('touchEnd');
  await page.waitForTimeout(300);
  const sent = await page.evaluate(() => window.sentKeys);
  check(sent.includes('Right:0'), `phone ${name}: a swipe to the left turns the page on (the keys sent: ${sent.join(' ') || 'none'})`);
  const picture = await page.evaluate(() => { const r = document.getElementById('screen').getBoundingClientRect(); return [r.width, r.height]; });
  const share = name === 'upright' ? picture[0] / width : picture[1] / height;
  check(share >= 0.9, `phone ${name}: the picture is ${picture.map(Math.round).join(' x ')}, ${(100 * share).toFixed(0)} % of the screen's ${name === 'upright' ? 'width' : 'height'}`);
  await page.screenshot({ path: `${shots}/phone-${name}-show.png` });
  await page.close();
}

// Opened by another name than localhost over plain http: no AudioWorklet
// there, and the sound plays through queued buffers.
{
  const page = await open('', Desktop, `${base.replace('127.0.0.1', 'invite.test')}/index.html`);
  await ready(page);
  await page.click('#start');
  await page.waitForFunction(() => Page.retrace >= 350, null, { timeout: 60000 });
  const [played0, time0] = await page.evaluate(async () => [(await Sound.stats()).played, performance.now()]);
  await page.waitForTimeout(1500);
  const state = await page.evaluate(async () => ({
    secure: isSecureContext, path: Sound.path, running: Page.audio?.state, loudest: Page.loudest,
    played: (await Sound.stats()).played, now: performance.now(), rate: Page.audio?.sampleRate, notice: document.getElementById('notice').hidden ? '' : document.getElementById('notice').textContent,
  }));
  const perSecond = ((state.played - played0) * 1000) / (state.now - time0);
  check(!state.secure && state.path === 'buffers' && state.running === 'running' && state.loudest > 1000 &&
        Math.abs(perSecond - state.rate) < 0.1 * state.rate,
        `over plain http by name (secure ${state.secure}) the sound plays through ${state.path}: ${Math.round(perSecond)} frames a second, loudest ${state.loudest}${state.notice ? ', notice: ' + state.notice : ''}`);
  await page.close();
}

// Mistakes in the page's address are said on the page.
for (const [query, words] of [[`?keys=${encodeURIComponent('6:Rihgt')}`, 'Rihgt'], ['?stop=soon', 'stop=soon']]) {
  const page = await open(query);
  await ready(page);
  if (!query.startsWith('?stop')) await page.click('#start');
  await page.waitForFunction(() => Page.ended !== null, null, { timeout: 30000 });
  const notice = await page.evaluate(() => document.getElementById('notice').hidden ? '' : document.getElementById('notice').textContent);
  check(notice.includes(words), `${decodeURIComponent(query)} is said on the page: "${notice}"`);
  await page.close();
}

// The page as one file from the disk: the title, pixel for pixel.
{
  const page = await open('?stop=210', Desktop, `file://${singleFile}`);
  await page.waitForFunction(() => Page.ended !== null, null, { timeout: 60000 });
  const shown = await page.evaluate(() => {
    const image = CanvasPixels();
    return { width: image.width, height: image.height, data: Array.from(image.data) };
  });
  await page.close();
  // A file's page may not read another file's pixels: they are set beside the run's on a page of the site.
  const judge = await open('');
  const title = await compare(judge, frame('right', 210), shown);
  check(title.sameSize && title.equal === title.total, `invite.html from file://, retrace 210: ${title.equal} of ${title.total} pixels as the headless run`);
  await judge.close();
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
  const [played0, time0] = await page.evaluate(async () => [(await Sound.stats()).played, performance.now()]);
  await page.waitForTimeout(2000);
  const [played1, time1, rate, state, loudest, underruns] = await page.evaluate(async () => {
    const { played, underruns } = await Sound.stats();
    return [played, performance.now(), Page.audio.sampleRate, Page.audio.state, Page.loudest, underruns];
  });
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
      queued += (await Sound.stats()).fill / Page.audio.sampleRate / 10;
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

  // The page's main thread a frame beside an idle page that redraws a 320 x
  // 200 canvas every frame: its task time over 3 s, by Chromium's own count
  // (wall time, not CPU: bench/page_bench.sh has the CPU by the kernel's
  // count). Said, not judged: a timing is a benchmark's business.
  const taskTimePerFrame = async (target, frames) => {
    const session = await target.context().newCDPSession(target);
    await session.send('Performance.enable');
    const busy = async () => (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const [busy0, frames0] = [await busy(), await target.evaluate(frames)];
    await target.waitForTimeout(3000);
    const [busy1, frames1] = [await busy(), await target.evaluate(frames)];
    return (1000 * (busy1 - busy0)) / (frames1 - frames0);
  };
  const showTasks = await taskTimePerFrame(page, () => Page.frames);
  const idle = await browser.newPage(Desktop);
  await idle.goto(`${base}/idle.html`);
  const idleTasks = await taskTimePerFrame(idle, () => window.frames);
  await idle.close();
  console.log(`     the main thread's task time a frame: the show ${showTasks.toFixed(2)} ms, an idle page redrawing its canvas ` +
              `${idleTasks.toFixed(2)} ms (${(showTasks / idleTasks).toFixed(2)}x)`);

  await page.keyboard.press('Escape');
  await page.waitForFunction(() => Page.ended !== null, null, { timeout: 30000 });
  const end = await page.evaluate(() => [Page.canvas.width, Page.canvas.height, Page.ended.status, !document.getElementById('again').hidden]);
  await page.screenshot({ path: `${shots}/end-screen.png` });
  check(end[0] === 720 && end[1] === 400 && end[2] === 0 && end[3], `Escape leads to the end screen (${end[0]} x ${end[1]}, status ${end[2]}, play again shown)`);

  // The contacts as links: the web address opens, the e-mail addresses are mailto: links.
  const mails = await page.evaluate(() => [...document.querySelectorAll('#contacts a[href^="mailto:"]')].map((a) => a.textContent));
  check(mails.length >= 3 && await page.isVisible('#contacts'), `the end screen's e-mail addresses are links: ${mails.join(', ')}`);
  await page.route('https://kymatic.example.org/**', (route) => route.fulfill({ contentType: 'text/html', body: '<title>the party</title><link rel="icon" href="data:,">' }));
  await Promise.all([page.waitForURL('https://kymatic.example.org/**'), page.click('#contacts a[href^="https:"]')]);
  check(page.url().startsWith('https://kymatic.example.org/2027'), `a click on the web address opens ${page.url()}`);
  await page.goBack();
  await page.close();
}

// The mute is kept for the visit; Enter on the focused "play again" plays again.
{
  const page = await open(`?keys=${encodeURIComponent('1:Escape')}`);
  await ready(page);
  await page.click('#start');
  await page.click('#mute');
  const muted = await page.evaluate(() => [document.getElementById('mute').getAttribute('aria-pressed'), Sound.gain.gain.value]);
  await page.waitForFunction(() => Page.ended !== null, null, { timeout: 60000 });
  await page.focus('#again');
  await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
  await ready(page);
  const kept = await page.evaluate(() => document.getElementById('mute').getAttribute('aria-pressed'));
  check(muted[0] === 'true' && muted[1] === 0 && kept === 'true', `mute silences the sound (gain ${muted[1]}) and stays on after Enter on "play again" (${kept})`);
  await page.close();
}

check(complaints.length === 0, `no error or warning on the console${complaints.length ? ': ' + complaints.join(' | ') : ''}`);
await browser.close();
process.exit(failures ? 1 : 0);
