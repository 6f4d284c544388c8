// The card's sound on the audio thread: a ring of stereo frames fed by the
// page, played out 128 frames at a time. When the page falls behind the ring
// plays silence; when it runs far ahead (after a stall) the oldest goes.
class CardSound extends AudioWorkletProcessor {
  constructor() {
    super();
    this.ring = new Float32Array(2 * sampleRate);  // one second
    this.read = 0;
    this.fill = 0;
    this.played = 0;
    this.underruns = 0;
    this.started = false;
    this.port.onmessage = (message) => this.take(message.data);
  }

  take(frames) {
    const count = frames.length / 2;
    for (let i = 0; i < count; i++) {
      const at = ((this.read + this.fill + i) % sampleRate) * 2;
      this.ring[at] = frames[2 * i];
      this.ring[at + 1] = frames[2 * i + 1];
    }
    this.fill = Math.min(this.fill + count, sampleRate);
    const most = Math.round(0.15 * sampleRate), aim = Math.round(0.05 * sampleRate);
    if (this.fill > most) {
      this.read = (this.read + this.fill - aim) % sampleRate;
      this.fill = aim;
    }
    this.started = true;
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    for (let i = 0; i < left.length; i++) {
      if (this.fill > 0) {
        left[i] = this.ring[this.read * 2];
        right[i] = this.ring[this.read * 2 + 1];
        this.read = (this.read + 1) % sampleRate;
        this.fill--;
      } else {
        left[i] = right[i] = 0;
      }
    }
    if (this.started && this.fill === 0) this.underruns++;
    this.played += left.length;
    if (this.played % (128 * 8) === 0)
      this.port.postMessage({ played: this.played, underruns: this.underruns, fill: this.fill });
    return true;
  }
}

registerProcessor('card-sound', CardSound);
