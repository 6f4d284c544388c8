// The card's sound on the audio thread: a ring of stereo frames fed by the
// page, played out 128 frames at a time. It starts once a margin is queued,
// so that a late picture does not starve it. Where the queue goes wrong the
// sound fades out and in over 64 frames (2 ms): a gap, never a click.
// - The page falls behind: it fades out on what is left, and starts again
//   once the margin is back.
// - The page runs 100 ms ahead (a burst after a stall): it drops all but the
//   margin.
// - More than the margin stays queued for a whole second (the page once ran
//   ahead and kept its lead): it drops the excess, which was only delay.
const MarginSeconds = 0.035, MostSeconds = 0.1, FadeFrames = 64;
const DownToMargin = -1;

class CardSound extends AudioWorkletProcessor {
  constructor() {
    super();
    // One second of each channel. The left and right rings let a quantum
    // played at full volume be two block copies.
    this.left = new Float32Array(sampleRate);
    this.right = new Float32Array(sampleRate);
    this.read = 0;
    this.fill = 0;
    this.margin = Math.round(MarginSeconds * sampleRate);
    this.most = Math.round(MostSeconds * sampleRate);
    this.playing = false;
    this.gain = 0;  // 0 to 1, moved a step a frame towards `opening ? 1 : 0`
    this.opening = false;
    this.drop = 0;  // frames to drop once faded out (DownToMargin: all but the margin)
    this.lowest = Infinity;  // the least queued in this second
    this.second = 0;
    this.played = 0;
    this.underruns = 0;
    // The page sends the card's frames, and 'stats' when it wants to know
    // how the sound goes (answered, never sent unasked: each message wakes
    // the page's main thread).
    this.port.onmessage = (message) => {
      if (message.data === 'stats') this.port.postMessage({ played: this.played, underruns: this.underruns, fill: this.fill });
      else this.take(message.data);
    };
  }

  take(frames) {
    const count = Math.min(frames.length / 2, sampleRate - this.fill);
    let at = (this.read + this.fill) % sampleRate;
    for (let i = 0; i < count; i++) {
      this.left[at] = frames[2 * i];
      this.right[at] = frames[2 * i + 1];
      if (++at === sampleRate) at = 0;
    }
    this.fill += count;
  }

  // Drops the oldest frames but the newest `keep`.
  skip(keep) {
    if (this.fill <= keep) return;
    this.read = (this.read + this.fill - keep) % sampleRate;
    this.fill = keep;
  }

  fadeOutToDrop(frames) {
    this.opening = false;
    this.drop = frames;
  }

  // Frame i of the quantum `out`; false while waiting for the margin.
  next(out, i) {
    if (!this.playing) {
      if (this.fill < this.margin) return false;
      this.skip(this.margin);  // what came in a burst before the start would only add delay
      this.playing = this.opening = true;
    }
    if (this.opening && this.fill > this.most) this.fadeOutToDrop(DownToMargin);
    if (this.opening && this.fill <= FadeFrames) {
      this.opening = false;  // about to run dry
      this.underruns++;
    }
    const at = this.read;
    if (this.fill > 0) {
      this.read = (this.read + 1) % sampleRate;
      this.fill--;
    }
    this.gain = this.opening ? Math.min(1, this.gain + 1 / FadeFrames) : Math.max(0, this.gain - 1 / FadeFrames);
    out[0][i] = this.left[at] * this.gain;
    out[1][i] = this.right[at] * this.gain;
    if (this.gain === 0 && !this.opening) {
      if (this.drop !== 0) {
        this.skip(this.drop === DownToMargin ? this.margin : this.fill - this.drop);
        this.drop = 0;
        this.opening = true;
      } else {
        this.playing = false;  // dry: wait for the margin again
      }
    }
    return true;
  }

  // The steady case, the quantum frame by frame as `next` would play it: at
  // full volume, with enough queued that it neither runs low nor too deep.
  steady(count) {
    return this.playing && this.opening && this.gain === 1 && this.drop === 0 &&
           this.fill > count + FadeFrames && this.fill <= this.most;
  }

  copy(out, count) {
    const first = Math.min(count, sampleRate - this.read);
    out[0].set(this.left.subarray(this.read, this.read + first));
    out[1].set(this.right.subarray(this.read, this.read + first));
    out[0].set(this.left.subarray(0, count - first), first);
    out[1].set(this.right.subarray(0, count - first), first);
    this.read = (this.read + count) % sampleRate;
    this.fill -= count;
  }

  process(inputs, outputs) {
    const out = outputs[0];
    if (this.steady(out[0].length)) {
      this.copy(out, out[0].length);
    } else {
      for (let i = 0; i < out[0].length; i++)
        if (!this.next(out, i)) out[0][i] = out[1][i] = 0;
    }
    this.played += out[0].length;
    this.lowest = Math.min(this.lowest, this.fill);
    this.second += out[0].length;
    if (this.second >= sampleRate) {
      if (this.opening && this.gain === 1 && this.lowest > this.margin + FadeFrames)
        this.fadeOutToDrop(this.lowest - this.margin);
      this.lowest = Infinity;
      this.second = 0;
    }
    return true;
  }
}

registerProcessor('card-sound', CardSound);
