// The card's sound on the audio thread: a ring of stereo frames fed by the
// page, played out 128 frames at a time. It starts once a margin is queued,
// so that a late picture does not starve it. When the page falls behind all
// the same, the sound fades out on what is left and starts again, faded in,
// once the margin is back; when the page runs 100 ms ahead (after a stall)
// it fades out, drops the oldest but the margin and fades in. A fade lasts 64 frames (2 ms):
// a gap, never a click.
const MarginSeconds = 0.04, MostSeconds = 0.1, FadeFrames = 64;

class CardSound extends AudioWorkletProcessor {
  constructor() {
    super();
    this.ring = new Float32Array(2 * sampleRate);  // one second
    this.read = 0;
    this.fill = 0;
    this.margin = Math.round(MarginSeconds * sampleRate);
    this.most = Math.round(MostSeconds * sampleRate);
    this.playing = false;
    this.gain = 0;  // 0 to 1, moved a step a frame towards `opening ? 1 : 0`
    this.opening = false;
    this.dropping = false;  // fading out to drop what runs too far ahead
    this.played = 0;
    this.underruns = 0;
    this.port.onmessage = (message) => this.take(message.data);
  }

  take(frames) {
    const count = Math.min(frames.length / 2, sampleRate - this.fill);
    for (let i = 0; i < count; i++) {
      const at = ((this.read + this.fill + i) % sampleRate) * 2;
      this.ring[at] = frames[2 * i];
      this.ring[at + 1] = frames[2 * i + 1];
    }
    this.fill += count;
  }

  // Drops the oldest frames but the newest `keep`.
  skip(keep) {
    if (this.fill <= keep) return;
    this.read = (this.read + this.fill - keep) % sampleRate;
    this.fill = keep;
  }

  // The frame to play next, and what the fades make of it.
  next(out, i) {
    if (!this.playing) {
      if (this.fill < this.margin) return false;
      this.skip(this.margin);  // what came in a burst before the start would only add delay
      this.playing = this.opening = true;
    }
    if (this.opening && this.fill > this.most) this.opening = false, this.dropping = true;
    if (this.opening && this.fill <= FadeFrames) this.opening = false, this.underruns++;
    const at = this.read * 2;
    if (this.fill > 0) {
      this.read = (this.read + 1) % sampleRate;
      this.fill--;
    }
    this.gain = this.opening ? Math.min(1, this.gain + 1 / FadeFrames) : Math.max(0, this.gain - 1 / FadeFrames);
    out[0][i] = this.ring[at] * this.gain;
    out[1][i] = this.ring[at + 1] * this.gain;
    if (this.gain === 0 && !this.opening) {
      if (this.dropping) {
        this.skip(this.margin);
        this.dropping = false;
        this.opening = true;
      } else {
        this.playing = false;  // dry: wait for the margin again
      }
    }
    return true;
  }

  process(inputs, outputs) {
    const out = outputs[0];
    for (let i = 0; i < out[0].length; i++)
      if (!this.next(out, i)) out[0][i] = out[1][i] = 0;
    this.played += out[0].length;
    if (this.played % (128 * 8) === 0)
      this.port.postMessage({ played: this.played, underruns: this.underruns, fill: this.fill });
    return true;
  }
}

registerProcessor('card-sound', CardSound);
