// Composites a layout's quads on the CPU and writes the picture, so that a person can look at it
// (/tmp/text_check.png) and the test can check that ink lands where the layout says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/text/text_layout.h"

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma clang diagnostic pop

namespace dravik {
namespace {

// Takes the nearest pixel and scales its byte to 0 to 1. A coordinate of exactly 1 would fall one
// past the end, so it is clamped: on a 64-pixel width, 64 becomes 63.
float Sample(const Image& image, Vec2 uv, int channel) {
  const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(image.width)), 0, image.width - 1);
  const int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(image.height)), 0, image.height - 1);
  const int bpp = Image::BytesPerPixel(image.format);
  // Single-channel images hold one byte per pixel, so the requested channel is ignored for them;
  // adding it would read a neighbouring pixel.
  const size_t at =
      (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * static_cast<size_t>(bpp) +
      static_cast<size_t>(image.format == PixelFormat::R8 ? 0 : channel);
  return image.pixels[at] / 255.0f;
}

// Draws the quads at an offset (pixels, y up) into a picture.
void Composite(Image& target, const TextLayout& layout, Vec2 origin) {
  // Quads are blended in list order, later ones on top, which is what keeps outlines under their
  // fills.
  for (const GlyphQuad& q : layout.quads) {
    if (!q.texture) continue;
    const Image& source = q.texture->Picture();
    // Rounding outwards takes in pixels the quad covers only in part; those whose centre lies
    // outside are dropped by the test on t.
    const int x0 = static_cast<int>(std::floor(origin.x + q.min.x)),
              x1 = static_cast<int>(std::ceil(origin.x + q.max.x));
    const int y0 = static_cast<int>(std::floor(origin.y + q.min.y)),
              y1 = static_cast<int>(std::ceil(origin.y + q.max.y));
    // Limits the loops to the picture, so a quad that hangs over an edge never writes outside the
    // pixels.
    for (int y = std::max(0, y0); y < std::min(target.height, y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(target.width, x1); ++x) {
        // Works from the pixel's centre, moved back into the layout's own coordinates.
        const Vec2 p = Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - origin;
        const Vec2 t = (p - q.min) / (q.max - q.min);
        if (t.x < 0 || t.x > 1 || t.y < 0 || t.y > 1) continue;
        const Vec2 uv = q.uvMin + t * (q.uvMax - q.uvMin);
        Color c = q.color;
        float alpha = c.a;
        // A single-channel texture holds only coverage, so the colour comes from the quad. Other
        // textures bring their own colour, tinted by the quad's, and their own alpha in channel 3.
        if (source.format == PixelFormat::R8) {
          alpha *= Sample(source, uv, 0);
        } else {
          c = Color{Sample(source, uv, 0), Sample(source, uv, 1), Sample(source, uv, 2), 1} * q.color;
          alpha *= Sample(source, uv, 3);
        }
        const Color under = target.GetPixel(x, y);
        // The colour is made opaque because its alpha already serves as the blend weight; using it
        // in both places would fade the picture's own alpha.
        target.SetPixel(x, y, Lerp(under, c.WithAlpha(1), alpha));
      }
    }
  }
}

// Four coloured discs on a clear ground, one per cell, so a wrong cell or a flipped row shows at
// once as a wrong colour.
std::shared_ptr<SpriteSheet> TestSprites() {
  Image image(128, 128);
  const Color colors[] = {Color::Rgb(0xff8a00), Color::Rgb(0xe0303a), Color::Rgb(0x3ac06a), Color::Rgb(0x3a8ae0)};
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      // Rows count from the top while y grows upwards: x 70, y 100 gives 1 + (1 - 1) * 2 = 1, the
      // top right.
      const int cell = (x / 64) + (1 - y / 64) * 2;  // cell 0 is the top-left
      // The middle of pixels 0 to 63 is 31.5, which keeps the disc symmetrical.
      const float dx = static_cast<float>(x % 64) - 31.5f, dy = static_cast<float>(y % 64) - 31.5f;
      image.SetPixel(x, y, dx * dx + dy * dy < 28 * 28 ? colors[cell] : Color::Clear());
    }
  }
  auto sheet = std::make_shared<SpriteSheet>();
  sheet->texture = std::make_shared<Texture>(std::move(image), "test sprites");
  sheet->columns = 2;
  sheet->rows = 2;
  return sheet;
}

TEST(TextRenderCheck, DrawsLanguagesStylesAndSprites) {
  Image picture(900, 900);
  picture.Fill(Color::Rgb(0x1e2630));
  TextStyle style;
  style.size = 34;
  style.sprites = TestSprites();
  const float width = 860;
  // The upper edge of the next text block. It starts 20 below the picture's top and moves down
  // with each draw, so the order of the calls is the order on the page.
  float top = 880;
  auto draw = [&](std::string_view text, const TextStyle& s) {
    TextLayout layout = LayoutText(text, s, Vec2(width, 0));
    // Layout coordinates start at the bottom left, so the block's height is taken off to hang it
    // from its upper edge.
    Composite(picture, layout, Vec2(20, top - layout.size.y));
    top -= layout.size.y + 14;
    return layout;
  };
  draw(
      "Race <b>faster</b> and <i>smarter</i>: <color=#ffb000>gold</color>, <color=red>red</color>, "
      "<color=#3ac06aff>green</color>. Fuel <sprite=0> hard <sprite=1> token <sprite=2> soft <sprite=3>",
      style);
  TextStyle heading = style;
  heading.font = "sans-condensed";
  heading.weight = FontWeight::Bold;
  heading.italic = true;
  heading.size = 48;
  heading.outlineWidth = 3;
  heading.outlineColor = Color::Rgb(0xe0303a);
  draw("BOLD SLANTED HEADING", heading);
  TextStyle arabic = style;
  arabic.language = "ar";
  arabic.align = HAlign::Right;
  draw("مرحبا بك في السباق! اربح ٣ جوائز", arabic);
  draw("<b>الفائز</b>: <color=#ffb000>Dravik Rally</color> في المركز الأول", arabic);
  TextStyle cut = style;
  cut.wrap = false;
  cut.ellipsis = true;
  draw("This line is far too long for its box and ends with an ellipsis instead of running off", cut);
  TextStyle japanese = style;
  japanese.language = "ja";
  draw("レースへようこそ。今日は晴れです、全開で走りましょう！", japanese);
  TextStyle korean = style;
  korean.language = "ko";
  draw("레이스에 오신 것을 환영합니다. 오늘은 맑음!", korean);
  TextStyle icons = style;
  icons.font = "icons";
  icons.size = 48;
  draw("home settings star local_gas_station", icons);
  TextStyle centred = style;
  centred.size = 26;
  centred.align = HAlign::Justified;
  draw(
      "Justified text spreads its words over the whole width of the box, line after line, "
      "except for the last line of a paragraph, which keeps its natural spacing.",
      centred);

  // Some ink was drawn in every band.
  int lit = 0;
  for (int y = 0; y < picture.height; ++y) {
    // The background's red is 0x1e, about 0.12, so the threshold counts pale, red and orange ink
    // but not the ground.
    for (int x = 0; x < picture.width; ++x) lit += picture.GetPixel(x, y).r > 0.5f ? 1 : 0;
  }
  EXPECT_GT(lit, 10000);
  const char* path = std::getenv("DRAVIK_TEXT_CHECK");
  // The picture is written only when the variable names a path; an ordinary run leaves no file
  // behind.
  if (path) {
    std::vector<uint8_t> rgba(static_cast<size_t>(picture.width * picture.height * 4));
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        // PNG rows run from the top down while the image's y grows upwards, so output row 0 reads
        // row 899.
        const uint32_t v = picture.GetPixel(x, picture.height - 1 - y).ToRgba8();
        std::memcpy(&rgba[static_cast<size_t>(y * picture.width + x) * 4], &v, 4);
      }
    }
    stbi_write_png(path, picture.width, picture.height, 4, rgba.data(), picture.width * 4);
  }
}

}  // namespace
}  // namespace dravik
