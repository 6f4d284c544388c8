// The sound worklet on its own, in node: a tone fed a retrace at a time as
// the page feeds it, then starved by a stall, flooded by a burst, and given
// a lead it keeps. Its output never jumps further than the tone's own
// steepest step and a fade step (a jump would be a click), it comes back
// after the stall, and neither the flood nor the lead stays as delay.
//   node worklet_test.mjs SOUND-WORKLET.JS
import { pathToFileURL } from 'node:url';

const Rate = 30870, Retrace = 441, Quantum = 128, Amplitude = 0.9, ToneHz = 1000;
globalThis.sampleRate = Rate;
globalThis.AudioWorkletProcessor = class { constructor() { this.port = { postMessage() {} }; } };
let Processor = null;
globalThis.registerProcessor = (name, processor) => { Processor = processor; };
await import(pathToFileURL(process.argv[2]).href);

const worklet = new Processor();
let fed = 0;  // frames of tone sent so far
const feed = (count) => {
  const frames = new Float32Array(2 * count);
  for (let i = 0; i < count; i++)
    frames[2 * i] = frames[2 * i + 1] = Amplitude * Math.sin((2 * Math.PI * ToneHz * (fed + i)) / Rate);
  fed += count;
  worklet.port.onmessage({ data: frames });
};
const played = [];
const play = (quanta) => {
  for (let q = 0; q < quanta; q++) {
    const out = [new Float32Array(Quantum), new Float32Array(Quantum)];
    worklet.process([], [out]);
    played.push(...out[0]);
  }
};
// A retrace's sound every 441 frames of playing, give or take a quantum.
const steady = (seconds) => {
  for (let t = 0; t < seconds * Rate; t += Retrace) {
    feed(Retrace);
    play(Math.round((t + Retrace) / Quantum) - Math.round(t / Quantum));
  }
};

let failures = 0;
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
};

steady(1);
play(Math.round((0.2 * Rate) / Quantum));  // a 200 ms stall: nothing comes
const afterStall = played.length;
steady(1);
const resumed = played.slice(afterStall + Rate / 2).some((sample) => Math.abs(sample) > Amplitude / 2);
feed(Math.round(0.5 * Rate));  // a burst: half a second at once
steady(1);
const afterFlood = worklet.fill;
feed(Math.round(0.05 * Rate));  // a lead of 50 ms, kept from then on
steady(2.5);

let steepest = 0;
for (let i = 1; i < played.length; i++) steepest = Math.max(steepest, Math.abs(played[i] - played[i - 1]));
const toneStep = (Amplitude * 2 * Math.PI * ToneHz) / Rate;
check(steepest <= toneStep + Amplitude / 64 + 1e-6,
      `no click: the steepest step is ${steepest.toFixed(3)} (the tone's own ${toneStep.toFixed(3)})`);
check(worklet.underruns === 1, `the stall is one underrun (${worklet.underruns})`);
check(resumed, 'the sound comes back after the stall');
// Queued, at most: the margin and a retrace's sound that has just come.
const least = (frames) => frames <= 0.035 * Rate + Retrace + Quantum;
check(least(afterFlood), `a second after the burst ${(1000 * afterFlood / Rate).toFixed(1)} ms queued`);
check(least(worklet.fill), `two and a half seconds after the lead ${(1000 * worklet.fill / Rate).toFixed(1)} ms queued`);
process.exit(failures ? 1 : 0);
