/*
 * Renders interface sounds, impacts, seamless loops and whole songs from formulas and filtered
 * noise. A generator allocates a Buffer, layers functions of time into it with Add or a sample
 * loop, often through a Biquad, and moves the samples out as a Sound. One-shot sounds then go
 * through FadeEnds, while loops are rendered longer than asked and cut back by FoldLoop. Each call
 * owns one seeded KitRandom that its layers draw from in turn, so adding, removing or reordering
 * draws changes everything rendered after them for the same seed.
 */
#include "tools/generator/kit/sound_design.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "tools/generator/kit/mesh.h"

namespace dravik::kit {
namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double TAU = 2 * PI;

// Equal temperament with note 69 at 440 Hz: 12 steps double the frequency, so 81 gives 880.
// Fractional notes work too, and some callers pass them.
float Hz(double midi) { return static_cast<float>(440.0 * std::pow(2.0, (midi - 69.0) / 12.0)); }

size_t Frames(double seconds, int rate) { return static_cast<size_t>(std::max(0.0, seconds) * rate); }

// An RBJ biquad: low-pass, high-pass or band-pass.
struct Biquad {
  enum class Kind { Low, High, Band };
  // The defaults pass the input through unchanged until Set is called. The x and y fields hold the
  // last two inputs and outputs, so one filter serves one signal.
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  // Replaces the coefficients but leaves the history alone, which lets callers sweep the cutoff in
  // the middle of a sound without restarting the filter.
  void Set(Kind kind, double hertz, double q, int rate) {
    // Keeps the frequency above zero and below half the sample rate, where the formulas hold; at
    // 44100 Hz the upper limit is 19845.
    double w = TAU * std::clamp(hertz, 10.0, rate * 0.45) / rate;
    double alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    if (kind == Kind::Low) {
      b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
    } else if (kind == Kind::High) {
      b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
    } else {
      b0 = alpha, b1 = 0, b2 = -alpha;
    }
    a1 = -2 * c;
    a2 = 1 - alpha;
    b0 /= a0, b1 /= a0, b2 /= a0, a1 /= a0, a2 /= a0;
  }
  // Advances the filter by one sample, so it has to be called exactly once per sample and in time
  // order.
  float operator()(float x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return static_cast<float>(y);
  }
};

struct Buffer {
  int rate;
  std::vector<float> s;
  Buffer(double seconds, int r) : rate(r), s(Frames(seconds, r)) {}
  size_t At(double seconds) const { return static_cast<size_t>(std::max(0.0, seconds) * rate); }
  double T(size_t i) const { return static_cast<double>(i) / rate; }
  // Adds f(t) for t in [0, length) from `start` seconds on.
  template <class F>
  void Add(double start, double length, F f) {
    size_t from = At(start), n = Frames(length, rate);
    for (size_t i = 0; i < n && from + i < s.size(); ++i) s[from + i] += f(T(i));
  }
  // Callable only on an rvalue, since it moves the samples away and leaves the buffer spent.
  Sound Out() && { return Sound{rate, std::move(s)}; }
};

// A bell: inharmonic partials that die away faster the higher they are.
float Bell(double f, double t, double decay) {
  static constexpr double RATIO[] = {1.0, 2.0, 3.01, 4.2, 5.43};
  static constexpr double AMP[] = {1.0, 0.45, 0.22, 0.12, 0.06};
  double v = 0;
  // Partial k dies 1 + 0.6k times as fast as the first, so the fifth fades at 3.4 times `decay`
  // and the tone mellows as it rings.
  for (int k = 0; k < 5; ++k) v += AMP[k] * std::sin(TAU * f * RATIO[k] * t) * std::exp(-decay * (1 + k * 0.6) * t);
  // The 2 ms ramp softens the strike. The amplitudes add up to 1.85, so the factor 0.55 holds the
  // peak near 1.
  return static_cast<float>(v * std::min(1.0, t / 0.002) * 0.55);
}

// A soft plucked tone of odd harmonics, with a gentle vibrato.
float Pluck(double f, double t, double length) {
  double vib = 1 + 0.003 * std::sin(TAU * 5.2 * t) * std::min(1.0, t / 0.25);
  double p = TAU * f * vib * t;
  double v = std::sin(p) + 0.2 * std::sin(2 * p) + 0.11 * std::sin(3 * p) + 0.04 * std::sin(5 * p);
  double env = std::min(1.0, t / 0.008) * std::exp(-2.2 * t);
  // After `length` the note is released with a 60 ms time constant. Callers that want a clean end
  // must render past `length`: 0.3 s more brings this factor down to about 0.7 percent.
  if (t > length) env *= std::exp(-(t - length) / 0.06);
  return static_cast<float>(v * env * 0.7);
}

float Noise(KitRandom& rng) { return rng.Range(-1, 1); }

}  // namespace

// Scales the sound to a target RMS, then bends loud samples under the peak ceiling. The bending
// comes after the gain, so a sound with strong peaks ends a little below the target RMS.
void Level(Sound& sound, float rmsDb, float peakDb) {
  double sum = 0;
  for (float v : sound.samples) sum += static_cast<double>(v) * v;
  double rms = sound.samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(sound.samples.size()));
  // Covers empty and silent sounds, which no gain could bring to the target and which would
  // otherwise divide by zero.
  if (rms <= 1e-9) return;
  double gain = std::pow(10.0, rmsDb / 20.0) / rms;
  double ceiling = std::pow(10.0, peakDb / 20.0), knee = ceiling * 0.6;
  for (auto& v : sound.samples) {
    double x = v * gain, a = std::abs(x);
    // Up to 60 percent of the ceiling nothing changes; above that tanh approaches the ceiling
    // without crossing it, and its slope of 1 at the knee avoids a kink. With a ceiling of 1, a
    // sample of 1.0 becomes 0.6 + 0.4 * tanh(1), about 0.905.
    if (a > knee) a = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
    v = static_cast<float>(std::copysign(a, x));
  }
}

void FoldLoop(Sound& sound, float seconds) {
  // Limiting the fold to half the sound keeps head and tail apart, so the loop never reads a
  // sample it has already changed.
  size_t m = std::min(Frames(seconds, sound.rate), sound.samples.size() / 2);
  if (m == 0) return;
  size_t length = sound.samples.size() - m;
  for (size_t i = 0; i < m; ++i) {
    double x = (static_cast<double>(i) + 0.5) / static_cast<double>(m);
    // The squares of the two weights add up to 1, which holds the loudness of unrelated noise
    // steady. Equal signals in phase would instead rise to 1.41 halfway through.
    sound.samples[i] = static_cast<float>(sound.samples[i] * std::sin(PI / 2 * x) +
                                          sound.samples[length + i] * std::cos(PI / 2 * x));
  }
  sound.samples.resize(length);
}

// Linear ramps that bring the first and the last sample to exactly zero. A fade longer than the
// sound is cut to its length, a zero-length fade does nothing, and overlapping fades multiply.
void FadeEnds(Sound& sound, float inSeconds, float outSeconds) {
  size_t n = sound.samples.size();
  size_t in = std::min(Frames(inSeconds, sound.rate), n), out = std::min(Frames(outSeconds, sound.rate), n);
  for (size_t i = 0; i < in; ++i) sound.samples[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (size_t i = 0; i < out; ++i) sound.samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

// Picks a recipe by name and throws on an unknown one. The three helpers return a fresh Buffer,
// and `pitch` scales their frequencies, so 2 means an octave up.
Sound UiSound(const std::string& kind, float pitch, uint64_t seed, int rate) {
  KitRandom rng(seed);
  auto tone = [&](double seconds, auto f) {
    Buffer b(seconds, rate);
    b.Add(0, seconds, f);
    return b;
  };
  auto whoosh = [&](double seconds, double from, double to) {
    Buffer b(seconds, rate);
    Biquad band;
    for (size_t i = 0; i < b.s.size(); ++i) {
      double x = b.T(i) / seconds;
      // The band is retuned at every sample for a smooth sweep from `from` to `to`; the squared
      // sine then brings the noise to silence at both ends.
      band.Set(Biquad::Kind::Band, (from + (to - from) * x) * pitch, 1.2, rate);
      b.s[i] = band(Noise(rng)) * static_cast<float>(std::sin(PI * x) * std::sin(PI * x));
    }
    return b;
  };
  auto notes = [&](std::initializer_list<double> midi, double step, double decay, double tail) {
    // Each note rings for `tail + step`, so the last one ends just as the buffer does. For two
    // notes with step 0.07 and tail 0.25 the buffer is 0.39 s, and the second note runs from 0.07
    // for 0.32 s.
    Buffer b(step * static_cast<double>(midi.size()) + tail, rate);
    double at = 0;
    for (double m : midi) {
      double f = Hz(m) * pitch;
      b.Add(at, tail + step, [&](double t) { return Bell(f, t, decay); });
      at += step;
    }
    return b;
  };

  // An empty start value, since Buffer has no default constructor; each branch that gets past the
  // chain replaces it.
  Buffer out(0, rate);
  if (kind == "click" || kind == "tab" || kind == "tick") {
    double f = (kind == "tick" ? 3200 : kind == "tab" ? 1300 : 1900) * pitch;
    double length = kind == "tick" ? 0.03 : 0.06;
    out = tone(length, [&](double t) { return std::sin(TAU * f * t) * std::exp(-90 * t) * 0.8; });
    out.Add(0, 0.006, [&](double t) { return Noise(rng) * 0.4 * (1 - t / 0.006); });
  } else if (kind == "pop") {
    out = tone(0.09, [&](double t) {
      // `f` begins at 1000 Hz and settles towards 300 within the first tenth of a second, before
      // `pitch` is applied.
      double f = (300 + 700 * std::exp(-40 * t)) * pitch;
      return std::sin(TAU * f * t) * std::exp(-30 * t);
    });
  } else if (kind == "accept") {
    out = notes({76, 83}, 0.07, 9, 0.25);
  } else if (kind == "page" || kind == "whoosh" || kind == "whoosh_in" || kind == "whoosh_out") {
    double length = kind == "page" ? 0.2 : 0.38;
    double from = kind == "whoosh_out" ? 3500 : 500, to = kind == "whoosh_out" ? 500 : 3500;
    if (kind == "whoosh") from = 900, to = 2200;
    out = whoosh(length, from, to);
  } else if (kind == "chime") {
    out = notes({72, 76, 79}, 0.08, 5, 0.45);
  } else if (kind == "reward") {
    out = notes({72, 76, 79, 84}, 0.075, 4, 0.6);
    // Starts one step after the last of the four notes and ends at 0.8 s, inside the 0.9 s buffer.
    out.Add(0.3, 0.5, [&](double t) { return Bell(Hz(96) * pitch, t, 9) * 0.3; });
  } else if (kind == "coin") {
    out = notes({83, 88}, 0.06, 10, 0.3);
  } else if (kind == "gold") {
    out = notes({84, 88, 91, 96}, 0.05, 6, 0.5);
  } else if (kind == "star") {
    out = notes({79, 86}, 0.05, 5, 0.5);
  } else if (kind == "sparkle") {
    out = Buffer(0.6, rate);
    for (int i = 0; i < 6; ++i) {
      // The draw is not rounded to a semitone, so the six bells land anywhere within an octave
      // above note 88.
      double f = Hz(88 + 12 * rng.Range(0, 1)) * pitch;
      out.Add(i * 0.06, 0.3, [&](double t) { return Bell(f, t, 14) * 0.5; });
    }
  } else if (kind == "fail") {
    out = Buffer(0.6, rate);
    out.Add(0, 0.6, [&](double t) { return Pluck(Hz(67) * pitch, t, 0.15); });
    out.Add(0.16, 0.44, [&](double t) { return Pluck(Hz(63) * pitch, t, 0.25); });
  } else if (kind == "beep" || kind == "go") {
    double f = (kind == "go" ? 1046.5 : 784) * pitch, length = kind == "go" ? 0.45 : 0.18;
    out = tone(length, [&](double t) {
      // A 5 ms rise and a 30 ms fall that reaches zero at `length`, with a flat level between
      // them.
      double env = std::min(1.0, t / 0.005) * std::min(1.0, (length - t) / 0.03);
      return (std::sin(TAU * f * t) + 0.15 * std::sin(TAU * 2 * f * t)) * env * 0.7;
    });
  } else if (kind == "cheer") {
    out = Buffer(2.4, rate);
    Biquad band, low;
    band.Set(Biquad::Kind::Band, 900 * pitch, 0.6, rate);
    low.Set(Biquad::Kind::Low, 2500, 0.7, rate);
    for (size_t i = 0; i < out.s.size(); ++i) {
      double t = out.T(i);
      // The half sine starts and ends the crowd in silence, while the two slow sines move its
      // level between 0.6 and 1.
      double swell = std::sin(PI * t / 2.4) * (0.8 + 0.2 * std::sin(TAU * 3.1 * t) * std::sin(TAU * 0.7 * t));
      out.s[i] = low(band(Noise(rng))) * static_cast<float>(swell);
    }
    for (int i = 0; i < 8; ++i) {
      double f = Hz(70 + rng.Range(0, 14)), at = rng.Range(0.1f, 1.6f);
      out.Add(at, 0.4, [&](double t) { return Pluck(f, t, 0.2) * 0.12; });
    }
  } else if (kind == "thud" || kind == "drop") {
    out = tone(0.35, [&](double t) {
      double f = (kind == "drop" ? 90 + 400 * std::exp(-12 * t) : 70 + 60 * std::exp(-25 * t)) * pitch;
      return std::sin(TAU * f * t) * std::exp(-10 * t);
    });
    Biquad low;
    low.Set(Biquad::Kind::Low, 900, 0.7, rate);
    // The filter carries its state from one call of the lambda to the next, which works because
    // Add steps through time in order.
    out.Add(0, 0.05, [&](double t) { return low(Noise(rng)) * 0.5 * (1 - t / 0.05); });
  } else if (kind == "shimmer") {
    // A bed of slow bell tones over a soft chord; folded into a seamless two-second loop.
    out = Buffer(2.3, rate);
    for (double m : {60.0, 64.0, 67.0, 71.0})
      out.Add(0, 2.3, [&](double t) {
        double f = Hz(m) * pitch;
        // The 2 Hz tremolo makes exactly four turns in the folded two seconds, so it meets itself
        // at the loop point. Adding `m` to the phase keeps the chord notes from pulsing together.
        return (std::sin(TAU * f * t) + 0.3 * std::sin(TAU * 2 * f * t)) * 0.12 * (0.8 + 0.2 * std::sin(TAU * 2 * t + m));
      });
    for (int i = 0; i < 10; ++i) {
      double f = Hz(84 + 2 * rng.Range(0, 6)) * pitch, at = 0.23 * i;
      out.Add(at, 0.6, [&](double t) { return Bell(f, t, 7) * 0.25; });
    }
    Sound s = std::move(out).Out();
    FoldLoop(s, 0.3f);
    // Returns before the common FadeEnds, which would put an audible dip at the loop point.
    return s;
  } else if (kind == "unlock") {
    out = whoosh(0.9, 300, 4000);
    for (auto& v : out.s) v *= 0.5f;
    Buffer chord = notes({67, 72, 76, 79, 84}, 0.09, 2.5, 1.2);
    // The loop below writes without a bounds check, so the buffer has to grow first. The chord
    // lasts 5 * 0.09 + 1.2 = 1.65 s and starts at 0.6, which makes 2.25 s in all.
    out.s.resize(std::max(out.s.size(), chord.s.size() + out.At(0.6)), 0);
    for (size_t i = 0; i < chord.s.size(); ++i) out.s[out.At(0.6) + i] += chord.s[i];
  } else {
    throw std::runtime_error("unknown interface sound \"" + kind + "\"");
  }
  Sound s = std::move(out).Out();
  FadeEnds(s, 0.001f, 0.02f);
  return s;
}

// Noise for something rolling over ground: `brightness` opens the low-pass, `grain` sets both the
// number and the loudness of the crackles, and a positive `tone` adds a resonance at that
// frequency.
Sound SurfaceLoop(float seconds, float brightness, float grain, float tone, uint64_t seed, int rate) {
  constexpr double FOLD = 0.3;
  KitRandom rng(seed);
  Buffer b(seconds + FOLD, rate);
  Biquad low, high, res;
  // Squaring gives finer control at the dark end: brightness 0.5 puts the cutoff at 1400 Hz and 1
  // puts it at 5150.
  low.Set(Biquad::Kind::Low, 150 + 5000 * brightness * brightness, 0.7, rate);
  high.Set(Biquad::Kind::High, 60, 0.7, rate);
  if (tone > 0) res.Set(Biquad::Kind::Band, tone, 4, rate);
  double rumble = 0;
  for (size_t i = 0; i < b.s.size(); ++i) {
    double t = b.T(i);
    // Follows the noise so slowly that it only drifts around zero; the next lines use it to vary
    // the level irregularly, not as sound of its own.
    rumble += (rng.Range(-1, 1) - rumble) * 0.0005;
    double n = Noise(rng);
    double body = low(static_cast<float>(n)) * (0.7 + 0.3 * std::sin(TAU * 1.3 * t) + 4 * rumble);
    if (tone > 0) body += res(static_cast<float>(n)) * 0.6;
    b.s[i] = high(static_cast<float>(body));
  }
  // Stones and crackles: tiny bright bursts.
  int count = static_cast<int>(grain * 160 * (seconds + FOLD));
  // The count grows with grain and duration: grain 0.5 over 3.3 s gives about 264 bursts, and
  // grain 0 gives none. Add cuts off those that start too near the end.
  for (int g = 0; g < count; ++g) {
    double at = rng.Range(0, seconds + static_cast<float>(FOLD)), amp = rng.Range(0.2f, 1.0f) * grain;
    double f = rng.Range(1500, 5000);
    b.Add(at, 0.006, [&](double t) { return std::sin(TAU * f * t) * std::exp(-900 * t) * amp; });
  }
  Sound s = std::move(b).Out();
  FoldLoop(s, static_cast<float>(FOLD));
  return s;
}

// Builds a falling thump and a short burst of noise, then rings that depend on the material. More
// weight makes the hit lower, longer and louder; weights outside 0 to 1 are clamped.
Sound Impact(float weight, const std::string& material, uint64_t seed, int rate) {
  KitRandom rng(seed);
  double w = std::clamp(weight, 0.0f, 1.0f);
  bool metal = material == "metal", wood = material == "wood";
  if (!metal && !wood && material != "soft" && material != "hard")
    throw std::runtime_error("unknown impact material \"" + material + "\"");
  // Runs from 0.25 s for a light hit to 0.7 s for a heavy one, with half a second more for metal
  // so that its partials can ring.
  double length = 0.25 + 0.45 * w + (metal ? 0.5 : 0);
  Buffer b(length, rate);
  double base = 130 - 70 * w;
  b.Add(0, length, [&](double t) {
    // The frequency term starts at twice `base` and falls to `base`, which is 130 Hz at weight 0
    // and 60 Hz at weight 1.
    return std::sin(TAU * (base + base * std::exp(-30 * t)) * t) * std::exp(-(14 - 7 * w) * t) * (0.6 + 0.4 * w);
  });
  Biquad low;
  low.Set(Biquad::Kind::Low, material == "soft" ? 700 : wood ? 1600 : 3200, 0.7, rate);
  double noiseLength = 0.04 + 0.12 * w;
  b.Add(0, noiseLength, [&](double t) {
    return low(Noise(rng)) * (0.5 + 0.5 * w) * std::exp(-t / (noiseLength * 0.3));
  });
  if (wood)
    for (double f : {380.0, 910.0})
      b.Add(0, length, [&](double t) { return std::sin(TAU * f * t) * std::exp(-28 * t) * 0.3; });
  // Higher partials fade sooner: the decay rate is about 5.9 at 523 Hz and 8.7 at 2237 Hz.
  if (metal)
    for (double f : {523.0, 1311.0, 2237.0})
      b.Add(0, length, [&](double t) { return std::sin(TAU * f * t) * std::exp(-(5 + f / 600) * t) * 0.18; });
  Sound s = std::move(b).Out();
  // The noise burst starts at full level, so even this half-millisecond fade matters: it takes the
  // step off the first sample.
  FadeEnds(s, 0.0005f, 0.03f);
  return s;
}

Sound BoostLoop(float seconds, uint64_t seed, int rate) {
  constexpr double FOLD = 0.3;
  KitRandom rng(seed);
  Buffer b(seconds + FOLD, rate);
  Biquad band, low;
  band.Set(Biquad::Kind::Band, 900, 0.8, rate);
  low.Set(Biquad::Kind::Low, 300, 0.7, rate);
  for (size_t i = 0; i < b.s.size(); ++i) {
    double t = b.T(i);
    // One noise value feeds both filters, so roar and hiss are two parts of the same signal.
    // Drawing twice would change the sequence for a given seed.
    float n = Noise(rng);
    double roar = low(n) * 2.2 * (0.85 + 0.15 * std::sin(TAU * 7 * t));
    double hiss = band(n) * 0.8;
    // For a duration in whole seconds, the 440 Hz whine, its 3 Hz wobble and the 7 Hz flutter
    // above all complete whole turns, so the fold meets them in phase.
    double whine = 0.05 * std::sin(TAU * 440 * t + 0.6 * std::sin(TAU * 3 * t));
    b.s[i] = static_cast<float>(roar + hiss + whine);
  }
  Sound s = std::move(b).Out();
  FoldLoop(s, static_cast<float>(FOLD));
  return s;
}

Sound BoostIgnite(uint64_t seed, int rate) {
  KitRandom rng(seed);
  Buffer b(0.9, rate);
  b.Add(0, 0.4, [&](double t) { return std::sin(TAU * (50 + 80 * std::exp(-20 * t)) * t) * std::exp(-8 * t); });
  Biquad low;
  for (size_t i = 0; i < b.s.size(); ++i) {
    double x = b.T(i) / 0.9;
    low.Set(Biquad::Kind::Low, 300 + 4000 * x, 0.8, rate);
    // Adds to the thump already in the buffer. The half sine makes the rush swell and die while
    // its cutoff climbs from 300 towards 4300 Hz.
    b.s[i] += low(Noise(rng)) * static_cast<float>(std::sin(PI * x) * 0.9);
  }
  Sound s = std::move(b).Out();
  FadeEnds(s, 0.001f, 0.05f);
  return s;
}

Sound BirdCall(float pitch, uint64_t seed, int rate) {
  KitRandom rng(seed);
  int chirps = 3 + static_cast<int>(rng.Range(0, 3));
  // Each chirp fills 60 ms of a 100 ms slot, so there is a gap of 40 ms between chirps and some
  // silence after the last.
  Buffer b(0.1 * chirps + 0.1, rate);
  for (int c = 0; c < chirps; ++c) {
    double from = rng.Range(2400, 3200) * pitch, to = from * rng.Range(1.2f, 1.5f);
    b.Add(0.1 * c, 0.06, [&](double t) {
      double x = t / 0.06;
      double f = from + (to - from) * x;
      return std::sin(TAU * f * t) * std::sin(PI * x) * 0.6;
    });
  }
  Sound s = std::move(b).Out();
  FadeEnds(s, 0.001f, 0.01f);
  return s;
}

// Lays wind under every kind and adds a whistle, bird calls or insects and croaks by name. One
// extra second is rendered and folded back, so the result has the length asked for.
Sound AmbienceBed(const std::string& kind, float seconds, uint64_t seed, int rate) {
  constexpr double FOLD = 1.0;
  KitRandom rng(seed);
  double total = seconds + FOLD;
  Buffer b(total, rate);
  bool arctic = kind == "arctic", jungle = kind == "jungle", forest = kind == "forest";
  if (!arctic && !jungle && !forest && kind != "wind") throw std::runtime_error("unknown ambience \"" + kind + "\"");
  Biquad wind, whistle;
  whistle.Set(Biquad::Kind::Band, 700, 6, rate);
  double gustPhase = rng.Range(0, 6);
  for (size_t i = 0; i < b.s.size(); ++i) {
    double t = b.T(i);
    // Stays between 0.2 and 1. It drives loudness and cutoff together, so stronger gusts also
    // sound brighter.
    double gust = 0.6 + 0.25 * std::sin(TAU * 0.11 * t + gustPhase) + 0.15 * std::sin(TAU * 0.29 * t);
    // Retuning every 64 samples, about 1.5 ms at 44100 Hz, saves work while the gusts change
    // slowly. Sample 0 is included, so the filter is set before it is first used.
    if (i % 64 == 0) wind.Set(Biquad::Kind::Low, (arctic ? 500 : 300) + 500 * gust, 0.7, rate);
    float n = Noise(rng);
    double v = wind(n) * gust * (forest || jungle ? 0.5 : 1.0);
    if (arctic) v += whistle(n) * 0.25 * gust;
    b.s[i] = static_cast<float>(v);
  }
  if (forest) {
    for (int i = 0; i < static_cast<int>(total / 1.6); ++i) {
      // Each call gets its own seed from the index, so the birds differ from each other yet repeat
      // for the same seed.
      Sound call = BirdCall(rng.Range(0.8f, 1.3f), seed * 31 + i, rate);
      double at = rng.Range(0, static_cast<float>(total) - 0.6f);
      size_t from = b.At(at);
      for (size_t k = 0; k < call.samples.size() && from + k < b.s.size(); ++k) b.s[from + k] += call.samples[k] * 0.15f;
    }
  }
  if (jungle) {
    double chirp = rng.Range(22, 30), f = rng.Range(4200, 5200);
    b.Add(0, total, [&](double t) {
      double pulse = std::max(0.0, std::sin(TAU * chirp * t));
      double swell = 0.5 + 0.5 * std::sin(TAU * 0.2 * t);
      // The sine clipped at zero is silent half the time, and squaring it rounds the pulses into
      // separate chirps.
      return std::sin(TAU * f * t) * pulse * pulse * swell * 0.05;
    });
    for (int i = 0; i < static_cast<int>(total / 1.2); ++i) {
      double at = rng.Range(0, static_cast<float>(total) - 0.3f), g = rng.Range(140, 220);
      b.Add(at, 0.25, [&](double t) {
        return std::sin(TAU * g * t + 3 * std::sin(TAU * 30 * t)) * std::sin(PI * t / 0.25) * 0.08;
      });
    }
  }
  Sound s = std::move(b).Out();
  FoldLoop(s, static_cast<float>(FOLD));
  return s;
}

// Renders one of five named beds with a second to spare for the fold. Periodic layers have to fit
// the loop length, or their phases would clash where tail and head are mixed.
Sound EnvironmentLoop(const std::string& kind, float seconds, uint64_t seed, int rate) {
  constexpr double FOLD = 1.0;
  KitRandom rng(seed);
  double total = seconds + FOLD;
  Buffer b(total, rate);
  if (kind == "gusts") {
    // Noise through a narrow band that rises with each gust: a howl that swells and dies away.
    Biquad howl, body;
    double p1 = rng.Range(0, 6), p2 = rng.Range(0, 6);
    for (size_t i = 0; i < b.s.size(); ++i) {
      double t = b.T(i);
      double g = 0.5 + 0.3 * std::sin(TAU * 0.09 * t + p1) + 0.2 * std::sin(TAU * 0.23 * t + p2);
      g = std::clamp(g, 0.0, 1.0);
      if (i % 32 == 0) {
        howl.Set(Biquad::Kind::Band, 380 + 700 * g, 5, rate);
        body.Set(Biquad::Kind::Low, 250 + 300 * g, 0.7, rate);
      }
      float n = Noise(rng);
      // The squared gust nearly silences the lulls: at 0.5 the level is a quarter of the full one.
      b.s[i] = static_cast<float>((howl(n) * 1.6 + body(n) * 0.6) * g * g);
    }
  } else if (kind == "insects") {
    // Cicadas buzz in slow swells; crickets chirp in threes over them.
    // Whole hertz, and a swell of one cycle a loop, so the buzz meets itself at the fold in phase.
    double cicada = std::round(rng.Range(4300, 5200)), buzz = std::round(rng.Range(48, 62)), phase = rng.Range(0, 6);
    double swellHz = 1 / seconds;
    b.Add(0, total, [&](double t) {
      double pulse = std::pow(std::max(0.0, std::sin(TAU * buzz * t)), 3);
      double swell = 0.55 + 0.45 * std::sin(TAU * swellHz * t + phase);
      return std::sin(TAU * cicada * t + 0.4 * std::sin(TAU * 7 * t)) * pulse * swell * 0.35;
    });
    // A group of three chirps spans 0.12 s, so stopping 0.3 s before the end leaves room for the
    // whole group.
    for (double at = rng.Range(0, 0.5f); at < total - 0.3; at += rng.Range(0.55f, 0.95f)) {
      double f = rng.Range(3800, 4400);
      for (int k = 0; k < 3; ++k)
        b.Add(at + k * 0.045, 0.03, [&](double t) { return std::sin(TAU * f * t) * std::sin(PI * t / 0.03) * 0.25; });
    }
  } else if (kind == "stream") {
    // A bed of rushing water and the small bubbles of water over stones.
    Biquad rush;
    rush.Set(Biquad::Kind::Band, 1400, 0.6, rate);
    for (size_t i = 0; i < b.s.size(); ++i) b.s[i] = rush(Noise(rng)) * 0.5f;
    int bubbles = static_cast<int>(total * 45);
    for (int i = 0; i < bubbles; ++i) {
      double at = rng.Range(0, static_cast<float>(total) - 0.05f), f = rng.Range(500, 1500);
      double a = rng.Range(0.05f, 0.18f);
      b.Add(at, 0.04, [&](double t) {
        // The factor 1 + 6t rises from 1 to 1.24 over the 40 ms, giving each bubble its upward
        // blip.
        return std::sin(TAU * f * (1 + 6 * t) * t) * std::exp(-90 * t) * std::min(1.0, t / 0.002) * a;
      });
    }
  } else if (kind == "hum") {
    // A low drone of a few harmonics whose slight detuning beats slowly, over a soft rumble.
    // Every partial and the wobble repeat a whole number of times a loop, so the fold meets in phase.
    double cycle = 1 / static_cast<double>(seconds);
    // Rounds the random offset down to a multiple of one turn per loop. With 8 seconds and a draw
    // of 2.3, 18.4 becomes 18 and the base is 56.25 Hz, exactly 450 turns; this relies on 54 Hz
    // fitting the duration too.
    double base = 54 + std::floor(rng.Range(0, 6) * seconds) * cycle;
    Biquad rumble;
    rumble.Set(Biquad::Kind::Low, 160, 0.7, rate);
    for (size_t i = 0; i < b.s.size(); ++i) {
      double t = b.T(i);
      // Each overtone sits a few `cycle` above its exact multiple, so it drifts slowly against the
      // base and still completes whole turns per loop.
      double v = std::sin(TAU * base * t) + 0.6 * std::sin(TAU * (2 * base + cycle) * t) +
                 0.3 * std::sin(TAU * (3 * base + 2 * cycle) * t) + 0.12 * std::sin(TAU * (4 * base + 3 * cycle) * t);
      v *= 0.8 + 0.2 * std::sin(TAU * cycle * t);
      b.s[i] = static_cast<float>(v * 0.3 + rumble(Noise(rng)) * 0.5);
    }
  } else if (kind == "crowd") {
    // Many voices, each noise through a moving vowel band, speaking in syllables.
    for (int v = 0; v < 24; ++v) {
      Biquad vowel;
      double formant = rng.Range(500, 1300), rateHz = rng.Range(3.5f, 6), phase = rng.Range(0, 6);
      double level = rng.Range(0.5f, 1.0f);
      for (size_t i = 0; i < b.s.size(); ++i) {
        double t = b.T(i);
        if (i % 64 == 0) vowel.Set(Biquad::Kind::Band, formant * (1 + 0.3 * std::sin(TAU * rateHz * 0.5 * t + phase)), 4, rate);
        // Clipping and squaring the sine leaves a voice silent for half of each syllable period;
        // the random rates and phases keep the 24 voices from pausing together.
        double syllable = std::pow(std::max(0.0, std::sin(TAU * rateHz * t + phase)), 2);
        b.s[i] += static_cast<float>(vowel(Noise(rng)) * syllable * level);
      }
    }
  } else {
    throw std::runtime_error("unknown environment loop \"" + kind + "\"");
  }
  Sound s = std::move(b).Out();
  FoldLoop(s, static_cast<float>(FOLD));
  return s;
}

// Composes and renders a song from a chord list: a random motif is written once, each pass then
// plays pads, bass and drums under it, and a closing chord follows. Composing comes before
// rendering, and both draw from the same generator.
Sound Song(const SongSpec& spec, int rate) {
  static constexpr int MAJOR[] = {0, 2, 4, 5, 7, 9, 11};
  static constexpr int MINOR[] = {0, 2, 3, 5, 7, 8, 10};
  static constexpr int PENTA_MAJOR[] = {0, 2, 4, 7, 9};
  static constexpr int PENTA_MINOR[] = {0, 3, 5, 7, 10};
  if (spec.chords.empty() || spec.bpm < 40 || spec.passes < 1) throw std::runtime_error("a song needs chords and a tempo");
  const int* scale = spec.minor ? MINOR : MAJOR;
  const int* penta = spec.minor ? PENTA_MINOR : PENTA_MAJOR;
  auto degree = [&](int d) {  // 0-based scale step, any octave
    // Integer division rounds towards zero, so negative steps need the shift by 6. Step -1 gives
    // octave -1 and scale index 6, which in major is one semitone below the root.
    int octave = d >= 0 ? d / 7 : (d - 6) / 7;
    return spec.root + 12 * octave + scale[d - 7 * octave];
  };
  // Chords are numbered from 1 and stacked in thirds within the scale: in major, 1 gives root + 0,
  // 4, 7 and 5 gives root + 7, 11, 14.
  auto triad = [&](int chord) {
    int d = chord - 1;
    return std::array<int, 3>{degree(d), degree(d + 2), degree(d + 4)};
  };

  KitRandom rng(spec.seed);
  double beat = 60.0 / spec.bpm, bar = 4 * beat, eighth = beat / 2;
  size_t bars = spec.chords.size();
  int passes = spec.passes;
  double body = bar * static_cast<double>(bars) * passes;
  // One bar and 2.5 s are added for the closing chord and its echoes. Four chords, two passes and
  // 120 bpm make 16 + 2 + 2.5 = 20.5 s.
  double total = body + bar + 2.5;
  // Drums and bass go to `dry`, pad and melody to `wet`; only `wet` feeds the room at the end.
  Buffer dry(total, rate), wet(total, rate);

  // The melody: one motif over the whole progression, varied on later passes.
  struct Note {
    double at, length;
    int midi;
  };
  std::vector<Note> motif;
  int step = 5;  // index into the two-octave pentatonic run
  auto penta2 = [&](int i) { return spec.root + 12 + 12 * (i / 5) + penta[i % 5]; };
  for (size_t b = 0; b < bars; ++b) {
    for (int slot = 0; slot < 8;) {
      bool strong = slot % 2 == 0;
      bool last = b + 1 == bars && slot >= 4;
      // The first slot of each bar always starts a note; later ones do so with a chance of 0.6 on
      // the beat and 0.3 off it.
      if (rng.Range(0, 1) < (strong ? 0.6f : 0.3f) || slot == 0) {
        // The cast drops the fraction, so moves run from -2 to 2, and 0 comes up about twice as
        // often as each of the others.
        int move = static_cast<int>(rng.Range(-2.99f, 2.99f));
        step = std::clamp(step + move, 0, 9);
        // In the second half of the last bar a note is held to the bar line, which closes the
        // phrase. Elsewhere it lasts one to three eighths on a beat and one or two off it.
        int length = last ? 8 - slot : 1 + static_cast<int>(rng.Range(0, strong ? 2.99f : 1.99f));
        length = std::min(length, 8 - slot);
        int midi = penta2(step);
        if (slot == 0 || last) {  // land on a chord tone
          auto chord = triad(spec.chords[b]);
          // Moves the note to the nearest chord tone one or two octaves up, and a tie keeps the
          // first found: root + 14 over the root chord becomes root + 12, not root + 16. `step` is
          // left alone, so the walk goes on from the unsnapped position.
          int best = midi, gap = 99;
          for (int tone : chord)
            for (int o : {12, 24})
              if (std::abs(tone + o - midi) < gap) gap = std::abs(tone + o - midi), best = tone + o;
          midi = best;
        }
        motif.push_back({static_cast<double>(b) * bar + slot * eighth, length * eighth, midi});
        slot += length;
      } else {
        ++slot;
      }
    }
  }

  bool drive = spec.drums == "drive", soft = spec.drums == "soft";
  auto kick = [&](double at, double gain) {
    dry.Add(at, 0.35, [=](double t) { return std::sin(TAU * (45 + 90 * std::exp(-30 * t)) * t) * std::exp(-7 * t) * gain; });
  };
  auto snare = [&](double at, double gain) {
    Biquad high;
    high.Set(Biquad::Kind::High, 1200, 0.7, rate);
    // `high` is captured by reference, which is valid because Add runs the lambda before the
    // helper returns. Each hit starts with a fresh filter.
    dry.Add(at, 0.25, [&, gain](double t) {
      return (high(Noise(rng)) * 0.7 * std::exp(-18 * t) + 0.3 * std::sin(TAU * 190 * t) * std::exp(-25 * t)) * gain;
    });
  };
  auto hat = [&](double at, double gain) {
    Biquad high;
    high.Set(Biquad::Kind::High, 7000, 0.7, rate);
    dry.Add(at, 0.06, [&, gain](double t) { return high(Noise(rng)) * std::exp(-60 * t) * gain; });
  };
  auto pad = [&](double at, double length, int midi, double gain) {
    double f = Hz(midi);
    wet.Add(at, length + 0.5, [=](double t) {
      double env = std::min(1.0, t / 0.08) * (t > length ? std::exp(-(t - length) / 0.15) : 1.0);
      static constexpr double AMP[] = {1.0, 0.379, 0.215, 0.144};  // k^-1.4
      double v = 0;
      // Two copies 0.7 percent apart beat slowly against each other, which thickens the pad; at
      // 200 Hz that is 1.4 beats a second.
      for (double detune : {0.9965, 1.0035})
        for (int k = 1; k <= 4; ++k) v += std::sin(TAU * f * detune * k * t) * AMP[k - 1];
      return v * env * gain;
    });
  };
  auto bass = [&](double at, double length, int midi, double gain) {
    double f = Hz(midi);
    dry.Add(at, length + 0.1, [=](double t) {
      double env = std::min(1.0, t / 0.005) * std::exp(-2.5 * t) * (t > length ? std::exp(-(t - length) / 0.03) : 1.0);
      return (std::sin(TAU * f * t) + 0.3 * std::sin(TAU * 2 * f * t) + 0.08 * std::sin(TAU * 3 * f * t)) * env * gain;
    });
  };
  auto lead = [&](double at, double length, int midi, double gain) {
    double f = Hz(midi);
    // Only "bell" selects the bell; other names get the pluck. The bell ignores `length` in its
    // decay and is merely given longer to ring.
    if (spec.lead == "bell")
      wet.Add(at, length + 0.8, [=](double t) { return Bell(f, t, 2.5) * gain * 1.4; });
    else
      wet.Add(at, length + 0.3, [=](double t) { return Pluck(f, t, length) * gain; });
  };

  for (int pass = 0; pass < passes; ++pass) {
    // With several passes the first is a quieter introduction; a single pass has to be the full
    // arrangement at once.
    bool full = pass >= 1 || passes == 1;
    for (size_t b = 0; b < bars; ++b) {
      double start = (static_cast<double>(pass) * static_cast<double>(bars) + static_cast<double>(b)) * bar;
      auto chord = triad(spec.chords[b]);
      for (int tone : chord) pad(start, bar, tone, 0.05);
      int root = chord[0] - 24;
      if (drive) {
        for (int e = 0; e < 8; ++e) bass(start + e * eighth, eighth * 0.9, e == 7 ? root + 12 : root, full ? 0.32 : 0.2);
      } else {
        bass(start, beat * 2, root, 0.32);
        bass(start + beat * 2, beat * 2, chord[2] - 24, 0.28);
      }
      // The introduction has only a hat on each beat, whatever `spec.drums` says, and skips the
      // drum patterns below.
      if (pass == 0 && passes > 1) {
        for (int e = 0; e < 8; e += 2) hat(start + e * eighth, 0.08);
        continue;
      }
      if (drive) {
        kick(start, 0.6), kick(start + 2 * beat, 0.6), kick(start + 2.5 * beat, 0.4);
        snare(start + beat, 0.35), snare(start + 3 * beat, 0.35);
        for (int e = 0; e < 8; ++e) hat(start + e * eighth, e % 2 ? 0.1 : 0.06);
      } else if (soft) {
        kick(start, 0.4), kick(start + 2 * beat, 0.3);
        snare(start + 3 * beat, 0.15);
        for (int e = 0; e < 8; e += 2) hat(start + e * eighth, 0.06);
      }
    }
    if (pass >= 1 || passes == 1) {
      double offset = static_cast<double>(pass) * static_cast<double>(bars) * bar;
      bool vary = pass % 2 == 0 && pass > 1;
      // On the third, fifth and later odd-numbered passes, even note numbers go up an octave and
      // odd ones stay: 72 becomes 84 while 71 is kept. The rhythm does not change.
      for (const auto& n : motif) lead(offset + n.at, n.length, vary ? n.midi + (n.midi % 2 ? 0 : 12) : n.midi, 0.16);
    }
  }
  // The last chord rings out.
  auto final = triad(spec.chords.front());
  // The ending returns to the first chord of the progression, whatever the last one was.
  for (int tone : final) pad(body, bar + 1.0, tone, 0.05);
  bass(body, bar, final[0] - 24, 0.3);
  lead(body, bar, final[0] + 12, 0.14);
  if (drive || soft) kick(body, 0.5);

  // A small room on the pad and melody: three combs, lightly mixed in.
  std::vector<float> room(wet.s.size(), 0);
  for (double delay : {0.0297, 0.0371, 0.0411, 0.0437}) {
    size_t d = Frames(delay, rate);
    std::vector<float> comb(wet.s.size(), 0);
    // Each output feeds back at 0.72 after `d` samples, so echoes fade below a thousandth after 22
    // rounds. It reads its own earlier output and must run forwards. The differing delays keep the
    // echoes from piling up at the same moments.
    for (size_t i = 0; i < comb.size(); ++i) comb[i] = wet.s[i] + (i >= d ? comb[i - d] * 0.72f : 0);
    for (size_t i = 0; i < room.size(); ++i) room[i] += comb[i] * 0.06f;
  }
  for (size_t i = 0; i < dry.s.size(); ++i) dry.s[i] += wet.s[i] + room[i];
  Sound s = std::move(dry).Out();
  FadeEnds(s, 0.005f, 1.5f);
  return s;
}

}  // namespace dravik::kit
