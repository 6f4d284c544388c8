// The page around the machine: the poster until the visitor starts the show,
// the canvas, the keys the show reads (keyboard, on-screen buttons, swipes),
// the sound with its volume, full screen, and at the end the contacts as
// links. The machine calls Page.show, Page.play and Page.finish.
'use strict';

const CardRate = 30870;  // the card's frames a second with the invitation's 20 voices
const $ = (id) => document.getElementById(id);
const Query = new URLSearchParams(location.search);
const Stepped = Query.has('stop');  // a test's run to one retrace, as fast as it goes, silent

// The card's sound on the page: through an AudioWorklet where the browser
// offers one (a secure context: https, localhost, a file), else as short
// buffers queued back to back on the context's clock, which browsers play
// on any page. Both go through one gain: the volume and the mute.
const Sound = {
  path: null,        // 'worklet' or 'buffers' once open
  gain: null,
  node: null,        // the worklet's
  asked: [],         // the worklet's: who waits for its counts
  pending: [],       // the buffers path: samples not yet queued
  pendingFrames: 0,
  next: 0,           // the buffers path: when the next buffer starts, in the context's seconds
  queuedFrames: 0,
  counts: { played: 0, underruns: 0, fill: 0 },  // the buffers path's: frames played and queued, underruns
  BufferFrames: 400,  // 13 ms at the card's rate: a buffer about every retrace
  LeadSeconds: 0.05,  // how far ahead the first buffer (and one after a gap) starts
  MostSeconds: 0.3,   // never queued further ahead: past it a stall's burst is dropped

  async open() {
    const context = new AudioContext({ sampleRate: CardRate, latencyHint: 'interactive' });
    this.gain = context.createGain();
    this.gain.connect(context.destination);
    Page.audio = context;
    this.applyVolume();
    if (context.audioWorklet) {
      const source = window.InlineWorklet
        ? URL.createObjectURL(new Blob([window.InlineWorklet], { type: 'text/javascript' }))
        : 'sound-worklet.js';
      await context.audioWorklet.addModule(source);
      this.node = new AudioWorkletNode(context, 'card-sound', { outputChannelCount: [2] });
      this.node.port.onmessage = (message) => this.asked.shift()(message.data);
      this.node.connect(this.gain);
      this.path = 'worklet';
    } else {
      this.path = 'buffers';
    }
    await context.resume();
  },

  push(frames) {
    this.pending.push(frames);
    this.pendingFrames += frames.length / 2;
  },

  // Sends what has gathered, once a retrace: the card's sound comes in
  // chunks of a millisecond or less, and one message (or buffer) a picture
  // costs the page far less than one a chunk.
  flush() {
    if (this.path === 'worklet' && this.pendingFrames > 0) {
      const frames = new Float32Array(2 * this.pendingFrames);
      let at = 0;
      for (const part of this.pending) {
        frames.set(part, at);
        at += part.length;
      }
      this.pending = [];
      this.pendingFrames = 0;
      this.node.port.postMessage(frames, [frames.buffer]);
    } else if (this.path === 'buffers' && this.pendingFrames >= this.BufferFrames) {
      this.queue();
    }
  },

  // The buffers path: what has gathered as one buffer, right after the last.
  queue() {
    const context = Page.audio, frames = this.pendingFrames;
    const buffer = context.createBuffer(2, frames, CardRate);
    const left = buffer.getChannelData(0), right = buffer.getChannelData(1);
    let at = 0;
    for (const part of this.pending) {
      for (let i = 0; i < part.length; i += 2, at++) {
        left[at] = part[i];
        right[at] = part[i + 1];
      }
    }
    this.pending = [];
    this.pendingFrames = 0;
    const now = context.currentTime;
    if (this.next < now + 0.005) {
      if (this.next > 0) this.counts.underruns++;
      this.next = now + this.LeadSeconds;
    }
    if (this.next - now > this.MostSeconds) return;
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(this.gain);
    source.start(this.next);
    this.next += frames / CardRate;
    this.queuedFrames += frames;
    const ahead = Math.max(0, this.next - now) * CardRate;
    this.counts.played = this.queuedFrames - ahead;
    this.counts.fill = ahead;
  },

  // Frames played, underruns and frames queued, as the worklet says when
  // asked, or as the buffers path counts them.
  stats() {
    if (this.path !== 'worklet') return Promise.resolve(this.counts);
    return new Promise((resolve) => {
      this.asked.push(resolve);
      this.node.port.postMessage('stats');
    });
  },

  // The volume (0 to 100) and the mute, kept for the visit.
  volume() { return Number(sessionStorage.getItem('invite.volume') ?? 100); },
  muted() { return sessionStorage.getItem('invite.muted') === 'yes'; },
  applyVolume() {
    const muted = this.muted(), volume = this.volume();
    $('volume').value = volume;
    $('mute').setAttribute('aria-pressed', String(muted));
    if (this.gain) this.gain.gain.value = muted ? 0 : (volume / 100) ** 2;
  },
};

const Page = {
  canvas: $('screen'),
  frames: 0,
  retrace: -1,
  ended: null,
  audio: null,
  soundSince: null,  // when the sound started, in ms, while its clock paces the machine
  loudest: 0,
  context: null,
  shownAt: [],  // when the last pictures were shown, in ms: the pacing as the page sees it

  // `rgba` views the machine's memory: the canvas takes the pixels straight
  // from there, with no copy in between.
  show(rgba, width, height, retrace) {
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
      this.context = null;
    }
    if (!this.context) this.context = this.canvas.getContext('2d');
    const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, width * height * 4);
    this.context.putImageData(new ImageData(pixels, width, height), 0, 0);
    Sound.flush();
    this.frames++;
    this.retrace = retrace;
    this.shownAt.push(performance.now());
    if (this.shownAt.length > 700) this.shownAt.shift();
  },

  // The clock that paces the machine, in seconds. While the sound plays it is
  // the sound's own, so that the card makes just as much sound as the context
  // plays (performance.now() can run apart from the audio device's clock:
  // 0.7 % in headless Chromium, which would fill the queue by 7 ms a second).
  // It stands at 0 until the context's first output; a context that has not
  // played half a second after its start may never, and the page's clock
  // takes over (the machine then starts counting afresh, as after a stall).
  seconds() {
    if (this.soundSince !== null) {
      const stamp = this.audio.getOutputTimestamp();
      if (stamp.contextTime > 0) return stamp.contextTime + (performance.now() - stamp.performanceTime) / 1000;
      if (performance.now() - this.soundSince < 500) return 0;
      this.soundSince = null;
    }
    return performance.now() / 1000;
  },

  // 16-bit stereo frames at `rate`; only the card's own rate is played (the
  // card runs at another only before the program has set its voices, silent).
  play(samples, rate) {
    if (!Sound.path || Math.abs(rate - CardRate) > 1) return;
    const frames = new Float32Array(samples.length);
    for (let i = 0; i < samples.length; i++) {
      frames[i] = samples[i] / 32768;
      this.loudest = Math.max(this.loudest, Math.abs(samples[i]));
    }
    Sound.push(frames);
  },

  // A word on the page, where the visitor sees it.
  notice(text) {
    $('notice').textContent = text;
    $('notice').hidden = false;
  },

  finish(status, problem) {
    this.ended = { status, problem };
    document.body.classList.remove('running');
    if (problem) {
      console.info('invite:', problem);
      this.notice(`The show did not start: ${problem}`);
    }
    if (Stepped) return;
    // Below the end screen, not over it: the keys have nothing left to steer.
    for (const button of document.querySelectorAll('#keys button[data-key], #keys button[data-hold]')) button.hidden = true;
    $('again').hidden = false;
    $('contacts').hidden = status !== 0 || Boolean(problem);
  },
};

// The keys the show reads, by the DOM's key codes; every other key keeps its browser meaning.
const ShowKeys = { ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down', Escape: 'Escape' };
const Holds = { ShiftLeft: 'LShift', ShiftRight: 'RShift', ControlLeft: 'Ctrl', ControlRight: 'Ctrl' };

function SendKey(name, kind) {
  const bytes = new TextEncoder().encode(name + '\0');
  const at = Module._malloc(bytes.length);
  Module.HEAPU8.set(bytes, at);
  Module._PageKey(at, kind);
  Module._free(at);
}

let started = false;
const Running = () => started && Page.ended === null;

async function Start() {
  if (started || $('start').disabled) return;
  started = true;
  document.body.classList.add('running');
  $('start').hidden = true;
  $('poster').hidden = true;
  const args = [];
  if (Query.has('keys')) args.push('--keys', Query.get('keys'));
  if (Stepped) args.push('--stop-at', Query.get('stop'));
  if (!Stepped) {
    try {
      await Sound.open();
      Page.soundSince = performance.now();
      if (Sound.path === 'buffers') console.info('invite: no AudioWorklet on this page; the sound plays through queued buffers');
    } catch (error) {
      Sound.path = null;
      Page.notice(`No sound: ${error.message}. It plays on a page served over https or from localhost.`);
    }
  }
  Module.callMain(args);
}

var Module = {
  print: (text) => console.info(text),
  printErr: (text) => console.info(text),
  onAbort: (what) => Page.notice(`The program could not start here (${what}).`),
  onRuntimeInitialized() {
    $('start').disabled = false;
    if (Stepped) Start();
  },
};
// The single-file page carries the program in itself.
if (window.InlineWasm) Module.wasmBinary = Uint8Array.from(atob(window.InlineWasm), (c) => c.charCodeAt(0));

const Touch = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;
$('start').textContent = Touch ? 'tap to start' : 'press a key or click to start';
$('start').addEventListener('click', Start);
$('again').addEventListener('click', () => location.reload());
$('fullscreen').addEventListener('click', () => {
  if (document.fullscreenElement) document.exitFullscreen();
  else document.documentElement.requestFullscreen().catch(() => Page.notice('This browser does not show the page full screen.'));
});
$('mute').addEventListener('click', () => {
  sessionStorage.setItem('invite.muted', Sound.muted() ? 'no' : 'yes');
  Sound.applyVolume();
});
$('volume').addEventListener('input', () => {
  sessionStorage.setItem('invite.volume', $('volume').value);
  if (Sound.muted()) sessionStorage.setItem('invite.muted', 'no');
  Sound.applyVolume();
});
Sound.applyVolume();

// Before the show any plain key starts it, but not the browser's own
// (Tab, the function keys, shortcuts) nor Enter or Space on a focused control.
function StartsTheShow(event) {
  const modifier = event.code.startsWith('Shift') || event.code.startsWith('Control');
  if (event.altKey || event.metaKey || (event.ctrlKey && !modifier)) return false;
  if (event.code === 'Tab' || /^F[0-9]{1,2}$/.test(event.code)) return false;
  return !event.target.closest?.('button, input, a');
}

window.addEventListener('keydown', (event) => {
  if (!started) {
    if (StartsTheShow(event) && !$('start').disabled) {
      if (ShowKeys[event.code]) event.preventDefault();
      Start();
    }
    return;
  }
  if (!Running() || event.altKey || event.metaKey) return;
  if (Holds[event.code]) {
    if (!event.repeat) SendKey(Holds[event.code], 1);
  } else if (ShowKeys[event.code] && !event.ctrlKey && !(event.target instanceof HTMLInputElement)) {
    SendKey(ShowKeys[event.code], 0);
    event.preventDefault();
  }
});
window.addEventListener('keyup', (event) => {
  if (Running() && Holds[event.code]) SendKey(Holds[event.code], 2);
});

for (const button of document.querySelectorAll('#keys button[data-key]'))
  button.addEventListener('click', () => started ? SendKey(button.dataset.key, 0) : Start());
for (const button of document.querySelectorAll('#keys button[data-hold]')) {
  const hold = (down) => (event) => {
    event.preventDefault();
    if (!Running()) return;
    button.classList.toggle('held', down);
    SendKey(button.dataset.hold, down ? 1 : 2);
  };
  button.addEventListener('pointerdown', hold(true));
  button.addEventListener('pointerup', hold(false));
  button.addEventListener('pointerleave', (event) => { if (button.classList.contains('held')) hold(false)(event); });
  // From the keyboard (Enter or Space on the focused button): a tap of the key.
  button.addEventListener('click', (event) => {
    if (event.detail !== 0) return;
    if (!started) return Start();
    if (Running()) { SendKey(button.dataset.hold, 1); SendKey(button.dataset.hold, 2); }
  });
}

// On the picture: a tap or click starts the show; a sideways swipe turns the
// page (to the left: the next page, as a book's).
{
  let from = null;
  $('picture').addEventListener('pointerdown', (event) => { from = { x: event.clientX, y: event.clientY }; });
  $('picture').addEventListener('pointercancel', () => { from = null; });
  $('picture').addEventListener('pointerup', (event) => {
    if (!from) return;
    const dx = event.clientX - from.x, dy = event.clientY - from.y;
    from = null;
    if (!started) {
      if (Math.hypot(dx, dy) < 16) Start();
    } else if (Running() && Math.abs(dx) > 40 && Math.abs(dx) > 1.5 * Math.abs(dy)) {
      SendKey(dx < 0 ? 'Right' : 'Left', 0);
    }
  });
}
