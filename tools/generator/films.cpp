/*
 * Computes each pixel of each frame from formulas, with no state carried between frames. Within a
 * pixel the layers go from back to front: sky and sun, far dunes, near dunes, buggy, dust and
 * finally the fade. Ridge places both the dunes and the buggy that rides on them, so the two stay
 * together while the ground scrolls.
 */
#include "tools/generator/films.h"

#include <cmath>

namespace dravik::kit {
namespace {

// The clamp lets callers pass unbounded ramps: the sky's (v - 0.3) * 1.8 is negative below 0.3 and
// simply gives the first colour. The result is always opaque.
Color Mix(Color a, Color b, float t) {
  t = std::fmin(1.0f, std::fmax(0.0f, t));
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// Height (0..1 of the picture, from the bottom) of a dune ridge at x, scrolled by offset.
float Ridge(float x, float offset, float base, float amplitude, float frequency) {
  // The two sine weights add up to 1, so the height stays within base plus or minus amplitude:
  // 0.17 to 0.27 for the near dunes.
  float u = x + offset;
  return base + amplitude * (0.6f * std::sin(u * frequency) + 0.4f * std::sin(u * frequency * 2.3f + 1.7f));
}

}  // namespace

std::vector<Image> IntroFilm(int width, int height, float seconds, int fps) {
  int count = static_cast<int>(std::lround(seconds * static_cast<float>(fps)));
  std::vector<Image> frames;
  frames.reserve(static_cast<size_t>(count));
  const Color night = Color::Rgb(0x1b2340), dawn = Color::Rgb(0x3f7fcf), glow = Color::Rgb(0xf3a45a),
              farDune = Color::Rgb(0x9a5e43), nearDune = Color::Rgb(0xd99a5e), sand = Color::Rgb(0xe8b878),
              body = Color::Rgb(0x1c1f26), accent = Color::Rgb(0xff7a1a);
  for (int f = 0; f < count; ++f) {
    // Runs from 0 on the first frame to exactly 1 on the last; the max avoids dividing by zero
    // when there is a single frame.
    float t = static_cast<float>(f) / static_cast<float>(std::max(1, count - 1));
    Image image(width, height);
    float sunX = 0.7f, sunY = 0.35f + 0.25f * t, sunR = 0.09f;
    // Starts and ends outside the picture, from -0.2 to 1.15.
    float carX = -0.2f + 1.35f * t;
    float bounce = 0.012f * std::fabs(std::sin(t * 40));
    // The amount of black: 1 at the start, 0 from t = 0.08 to 0.85, half at 0.925 and 1 again at
    // the end.
    float fade = t > 0.85f ? (t - 0.85f) / 0.15f : (t < 0.08f ? 1 - t / 0.08f : 0);
    for (int y = 0; y < height; ++y) {
      float v = static_cast<float>(y) / static_cast<float>(height - 1);
      for (int x = 0; x < width; ++x) {
        float u = static_cast<float>(x) / static_cast<float>(width - 1);
        float aspect = static_cast<float>(width) / static_cast<float>(height);
        Color c = Mix(Mix(glow, dawn, (v - 0.3f) * 1.8f), night, (v - 0.75f) * 2.5f * (1 - t));
        float dx = (u - sunX) * aspect, dy = v - sunY;
        float d = std::sqrt(dx * dx + dy * dy);
        if (d < sunR) c = Mix(c, Color::Rgb(0xfff1c8), 1);
        else c = Mix(c, glow, 0.35f * std::exp(-(d - sunR) * 9));
        if (v < Ridge(u, t * 0.15f, 0.36f, 0.05f, 5)) c = Mix(farDune, glow, 0.25f * (1 - v * 2));
        // Scrolls faster than the far ridge, 0.5 against 0.15, which gives the depth.
        float near = Ridge(u, t * 0.5f, 0.22f, 0.05f, 7);
        if (v < near) c = Mix(nearDune, sand, (near - v) * 4);
        // The buggy: a cabin and its cage on two wheels, riding the near ridge.
        float ground = Ridge(carX, t * 0.5f, 0.22f, 0.05f, 7) + bounce;
        // Multiplying by the aspect puts x in units of the picture's height, so the wheels come
        // out round.
        float lx = (u - carX) * aspect, ly = v - ground;
        bool wheel = false;
        for (float wx : {-0.05f, 0.05f}) {
          float wdx = lx - wx, wdy = ly - 0.02f;
          if (wdx * wdx + wdy * wdy < 0.022f * 0.022f) wheel = true;
        }
        bool hull = lx > -0.075f && lx < 0.075f && ly > 0.025f && ly < 0.05f;
        bool cage = lx > -0.035f && lx < 0.03f && ly > 0.05f && ly < 0.085f &&
                    (std::fabs(lx + 0.035f) < 0.006f || std::fabs(lx - 0.03f) < 0.006f || ly > 0.079f);
        bool stripe = lx > -0.075f && lx < 0.075f && ly > 0.036f && ly < 0.042f;
        if (wheel || hull || cage) c = stripe ? accent : body;
        // Dust thrown up behind the wheels.
        float behind = carX * aspect - u * aspect;
        if (behind > 0.04f && behind < 0.4f) {
          // The cloud rises and widens with distance behind the car, and fades out at 0.4.
          float puff = std::exp(-std::pow((ly - behind * 0.25f) / (0.02f + behind * 0.12f), 2.0f));
          float grain = 0.5f + 0.5f * std::sin(u * 97 + v * 53 + t * 30);
          c = Mix(c, sand, puff * (1 - behind / 0.4f) * 0.8f * grain);
        }
        c = Mix(c, Color::Black(), fade);
        image.SetPixel(x, y, c);
      }
    }
    frames.push_back(std::move(image));
  }
  return frames;
}

}  // namespace dravik::kit
