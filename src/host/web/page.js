// The page around the machine: the canvas, the start and end overlays, the
// keys (keyboard and on-screen), full screen, and the sound's way to the
// AudioWorklet. The machine calls Page.show, Page.play and Page.finish.
'use strict';

const CardRate = 30870;  // the card's frames a second with the invitation's 20 voices

const Page = {
  canvas: document.getElementById('screen'),
  frames: 0,
  retrace: -1,
  ended: null,
  audio: null,
  sound: null,
  soundSince: null,  // when the sound started, in ms, while its clock paces the machine
  soundStats: { played: 0, underruns: 0, fill: 0 },
  loudest: 0,
  image: null,
  shownAt: [],  // when the last pictures were shown, in ms: the pacing as the page sees it

  show(rgba, width, height, retrace) {
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
      this.image = null;
    }
    const context = this.canvas.getContext('2d');
    if (!this.image) this.image = context.createImageData(width, height);
    this.image.data.set(rgba);
    context.putImageData(this.image, 0, 0);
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
    if (!this.sound || Math.abs(rate - CardRate) > 1) return;
    const frames = new Float32Array(samples.length);
    for (let i = 0; i < samples.length; i++) {
      frames[i] = samples[i] / 32768;
      this.loudest = Math.max(this.loudest, Math.abs(samples[i]));
    }
    this.sound.port.postMessage(frames, [frames.buffer]);
  },

  finish(status, problem) {
    this.ended = { status, problem };
    if (problem) console.info('invite:', problem);
    if (new URLSearchParams(location.search).has('stop')) return;
    // Below the end screen, not over it: the keys have nothing left to steer.
    for (const button of document.querySelectorAll('#keys button[data-key], #keys button[data-hold]')) button.hidden = true;
    document.getElementById('again').hidden = false;
  },
};

// Names the machine knows, from the DOM's key codes.
function KeyName(code) {
  const named = { ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down', Escape: 'Escape',
                  Enter: 'Enter', Space: 'Space', Tab: 'Tab', Backspace: 'Backspace' };
  if (named[code]) return named[code];
  if (/^F[0-9]{1,2}$/.test(code)) return code;
  if (/^Key[A-Z]$/.test(code)) return code.slice(3);
  if (/^Digit[0-9]$/.test(code)) return code.slice(5);
  if (/^Numpad[0-9]$/.test(code)) return 'KP' + code.slice(6);
  return null;
}
const Holds = { ShiftLeft: 'LShift', ShiftRight: 'RShift', ControlLeft: 'Ctrl', ControlRight: 'Ctrl' };

function SendKey(name, kind) {
  const bytes = new TextEncoder().encode(name + '\0');
  const at = Module._malloc(bytes.length);
  Module.HEAPU8.set(bytes, at);
  Module._PageKey(at, kind);
  Module._free(at);
}

let started = false;
async function Start() {
  if (started) return;
  started = true;
  document.getElementById('start').hidden = true;
  const query = new URLSearchParams(location.search);
  const args = [];
  if (query.has('keys')) args.push('--keys', query.get('keys'));
  if (query.has('stop')) args.push('--stop-at', query.get('stop'));
  if (!query.has('stop')) {
    try {
      Page.audio = new AudioContext({ sampleRate: CardRate, latencyHint: 'interactive' });
      await Page.audio.audioWorklet.addModule('sound-worklet.js');
      Page.sound = new AudioWorkletNode(Page.audio, 'card-sound', { outputChannelCount: [2] });
      Page.sound.port.onmessage = (message) => { Page.soundStats = message.data; };
      Page.sound.connect(Page.audio.destination);
      await Page.audio.resume();
      Page.soundSince = performance.now();
    } catch (error) {
      console.info('invite: no sound:', error.message);
      Page.sound = null;
    }
  }
  Module.callMain(args);
}

var Module = {
  print: (text) => console.info(text),
  printErr: (text) => console.info(text),
  onRuntimeInitialized() {
    document.getElementById('start').disabled = false;
    if (new URLSearchParams(location.search).has('stop')) Start();
  },
};

document.getElementById('start').disabled = true;
document.getElementById('start').addEventListener('click', Start);
document.getElementById('again').addEventListener('click', () => location.reload());
document.getElementById('fullscreen').addEventListener('click', () => {
  if (document.fullscreenElement) document.exitFullscreen();
  else document.documentElement.requestFullscreen();
});

window.addEventListener('keydown', (event) => {
  if (!started) {
    if (!document.getElementById('start').disabled) Start();
    event.preventDefault();
    return;
  }
  if (Holds[event.code]) {
    if (!event.repeat) SendKey(Holds[event.code], 1);
  } else if (KeyName(event.code)) {
    SendKey(KeyName(event.code), 0);
  } else {
    return;
  }
  event.preventDefault();
});
window.addEventListener('keyup', (event) => {
  if (started && Holds[event.code]) {
    SendKey(Holds[event.code], 2);
    event.preventDefault();
  }
});

for (const button of document.querySelectorAll('#keys button[data-key]'))
  button.addEventListener('click', () => started ? SendKey(button.dataset.key, 0) : Start());
for (const button of document.querySelectorAll('#keys button[data-hold]')) {
  const hold = (down) => (event) => {
    event.preventDefault();
    if (!started) return;
    button.classList.toggle('held', down);
    SendKey(button.dataset.hold, down ? 1 : 2);
  };
  button.addEventListener('pointerdown', hold(true));
  button.addEventListener('pointerup', hold(false));
  button.addEventListener('pointerleave', (event) => { if (button.classList.contains('held')) hold(false)(event); });
}
