// Levels of a sound in third-octave bands (IEC 61260 base-ten centres, 50 Hz to
// 16 kHz): the power spectrum averaged over Hann-windowed frames that overlap by
// half (Welch), summed over each band, in dB.

// An in-place radix-2 FFT of `re`, `im` (length a power of two).
function fft(re, im) {
  const n = re.length;
  for (let i = 1, j = 0; i < n; ++i) {
    let bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) {
      [re[i], re[j]] = [re[j], re[i]];
      [im[i], im[j]] = [im[j], im[i]];
    }
  }
  for (let size = 2; size <= n; size <<= 1) {
    const step = (-2 * Math.PI) / size;
    for (let start = 0; start < n; start += size) {
      for (let k = 0; k < size / 2; ++k) {
        const wr = Math.cos(step * k);
        const wi = Math.sin(step * k);
        const a = start + k;
        const b = a + size / 2;
        const tr = re[b] * wr - im[b] * wi;
        const ti = re[b] * wi + im[b] * wr;
        re[b] = re[a] - tr;
        im[b] = im[a] - ti;
        re[a] += tr;
        im[a] += ti;
      }
    }
  }
}

export const BandCentresHz = Array.from({ length: 26 }, (_, i) => Math.pow(10, (17 + i) / 10));

// `samples`: 16-bit values; returns one level a band, in dB of full scale.
export function thirdOctaveLevels(samples, sampleRateHz, frameSize = 8192) {
  const power = new Float64Array(frameSize / 2);
  const window = Float64Array.from({ length: frameSize }, (_, i) => 0.5 - 0.5 * Math.cos((2 * Math.PI * i) / frameSize));
  const windowEnergy = window.reduce((total, w) => total + w * w, 0);
  let frames = 0;
  for (let start = 0; start + frameSize <= samples.length; start += frameSize / 2) {
    const re = new Float64Array(frameSize);
    const im = new Float64Array(frameSize);
    for (let i = 0; i < frameSize; ++i) re[i] = (samples[start + i] / 32768) * window[i];
    fft(re, im);
    for (let k = 0; k < frameSize / 2; ++k) power[k] += re[k] * re[k] + im[k] * im[k];
    ++frames;
  }
  return BandCentresHz.map((centre) => {
    const low = centre * Math.pow(2, -1 / 6);
    const high = centre * Math.pow(2, 1 / 6);
    let sum = 1e-20;
    for (let k = 0; k < frameSize / 2; ++k) {
      const hz = (k * sampleRateHz) / frameSize;
      if (hz >= low && hz < high) sum += power[k] / frames;
    }
    // One-sided power, scaled by the window's energy: dB of a full-scale square wave's mean square.
    return 10 * Math.log10((2 * sum) / (frameSize * windowEnergy));
  });
}
