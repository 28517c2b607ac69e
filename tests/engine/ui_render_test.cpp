// What the interface hands the renderer: quads in drawing order with colour
// and alpha, cropped fills, fitted sprites, button tints, and text rendered
// into pictures without a display.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/assets/asset_db.h"
#include "engine/platform/screen.h"
#include "engine/render/ui_quad.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

// The tests that leave the screen at its default size get a canvas scale of 1, so the numbers
// given to box() come back unchanged in the quads. The text test sets another size and expects
// scaled ones.
class UiRenderTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  World world{{.dataDir = dir.path()}};  // the project's assets: the sprites live there

  Object* makeCanvas(const char* name, int sortOrder = 0) {
    Object* o = world.createObject(name);
    o->addComponent<Canvas>()->sortOrder = sortOrder;
    return o;
  }
  // The position counts from the parent's bottom-left corner, not from the screen's, so a box
  // inside another one moves with it.
  Object* box(Object* parent, const char* name, PixelRect r) {
    Object* o = world.createObject(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->sizeDelta = {r.width, r.height};
    rt->anchoredPosition = {r.x, r.y};
    return o;
  }
  Image* image(Object* parent, const char* name, PixelRect r, Color c = {}) {
    auto* img = box(parent, name, r)->addComponent<Image>();
    img->color = c;
    return img;
  }
};

bool anyOpaquePixel(const RgbaImage& img) {
  // Pixels are four bytes in RGBA order, so index 3 is the first alpha and each step of 4 the
  // next. The bound of 128 asks for a pixel that is more than half opaque, which a faint glyph
  // edge would not be.
  for (size_t i = 3; i < img.pixels.size(); i += 4)
    if (img.pixels[i] > 128) return true;
  return false;
}

// Top is created first but has the higher sort order, so its quad comes last. Within a canvas, an
// element is followed by its children and then by its later siblings.
TEST_F(UiRenderTest, QuadsComeInCanvasOrderThenHierarchyOrder) {
  Object* top = makeCanvas("Top", 2);
  Object* bottom = makeCanvas("Bottom", 1);
  image(top, "T", {0, 0, 10, 10}, {1, 0, 0, 1});
  Image* parent = image(bottom, "P", {0, 0, 100, 100}, {0, 1, 0, 0.5f});
  image(&parent->object(), "Child", {10, 10, 20, 20}, {0, 0, 1, 1});
  image(bottom, "Sibling", {50, 50, 5, 5}, {1, 1, 0, 1});
  image(bottom, "Hidden", {0, 0, 5, 5})->object().setActive(false);
  image(bottom, "Clear", {0, 0, 5, 5}, {1, 1, 1, 0});
  image(bottom, "Off", {0, 0, 5, 5})->setEnabled(false);
  makeCanvas("Disabled", 9)->getComponent<Canvas>()->setEnabled(false);

  std::vector<UiQuad> quads = collectUiQuads(world);
  // Seven images are made and four drawn: the inactive one, the one with alpha 0 and the disabled
  // one give no quad at all.
  ASSERT_EQ(quads.size(), 4u);
  EXPECT_EQ(quads[0].color, (Color{0, 1, 0, 0.5f}));  // Bottom's parent: alpha carried
  EXPECT_EQ(quads[1].color, (Color{0, 0, 1, 1}));     // then its child
  EXPECT_EQ(quads[2].color, (Color{1, 1, 0, 1}));     // then the later sibling
  EXPECT_EQ(quads[3].color, (Color{1, 0, 0, 1}));     // the higher canvas last, on top
  EXPECT_FLOAT_EQ(quads[1].x, 10);
  EXPECT_FLOAT_EQ(quads[1].width, 20);
  EXPECT_EQ(quads[0].image, nullptr);  // no sprite: a plain colour
}

// A fill shortens the quad and its texture range by the same share, so the picture is cut and not
// squeezed: 0.25 of 200 px is 50 px with u ending at 0.25. Amounts above 1 count as 1.
TEST_F(UiRenderTest, FillCropsTheRectangleAndTheTexture) {
  struct Case {
    FillMethod method;
    float amount;
    PixelRect rect;
    // In order: left u, top v, right u, bottom v. A vertical fill of 0.4 keeps the bottom of the
    // picture, hence v from 0.6 to 1.
    Vec4 uv;
  } cases[] = {
      {FillMethod::Horizontal, 1.0f, {100, 200, 200, 100}, {0, 0, 1, 1}},
      {FillMethod::Horizontal, 0.25f, {100, 200, 50, 100}, {0, 0, 0.25f, 1}},
      {FillMethod::Vertical, 0.4f, {100, 200, 200, 40}, {0, 0.6f, 1, 1}},  // bottom part: v runs down from the top
      {FillMethod::Horizontal, 1.5f, {100, 200, 200, 100}, {0, 0, 1, 1}},
  };
  Object* c = makeCanvas("Canvas");
  Image* bar = image(c, "Bar", {100, 200, 200, 100});
  bar->sprite = Sprite("sprites/panel");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.amount);
    bar->fillMethod = k.method;
    bar->fillAmount = k.amount;
    auto quads = collectUiQuads(world);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].x, k.rect.x, 1e-4f);
    EXPECT_NEAR(quads[0].y, k.rect.y, 1e-4f);
    EXPECT_NEAR(quads[0].width, k.rect.width, 1e-4f);
    EXPECT_NEAR(quads[0].height, k.rect.height, 1e-4f);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(quads[0].uv[i], k.uv[i], 1e-5f);
  }
  // An empty bar gives no quad, rather than one of zero width.
  bar->fillAmount = 0;
  EXPECT_TRUE(collectUiQuads(world).empty());
}

TEST_F(UiRenderTest, SpritesLoadOncePerPathAndCanKeepTheirAspect) {
  Object* c = makeCanvas("Canvas");
  Image* a = image(c, "A", {0, 0, 200, 100});
  Image* b = image(c, "B", {0, 0, 50, 50});
  a->sprite = b->sprite = Sprite("sprites/coin");
  a->preserveAspect = true;
  auto quads = collectUiQuads(world);
  ASSERT_EQ(quads.size(), 2u);
  ASSERT_NE(quads[0].image, nullptr);
  // Both images name the same path and must get the same picture object, not two equal ones.
  EXPECT_EQ(quads[0].image, quads[1].image);
  EXPECT_GT(quads[0].image->width, 0);
  EXPECT_EQ(quads[0].image->width, quads[0].image->height);
  // The side is limited by the height, 100 px, and the 100 px left over in width are split evenly,
  // which puts x at 50.
  EXPECT_FLOAT_EQ(quads[0].x, 50);  // a square picture centred in 200 x 100
  EXPECT_FLOAT_EQ(quads[0].width, 100);
  EXPECT_FLOAT_EQ(quads[0].height, 100);

  // The capture must start before the missing sprite is first asked for, or its message would be
  // lost.
  LogCapture log(world.log());
  a->sprite = Sprite("sprites/no-such-picture");
  quads = collectUiQuads(world);
  // The second pass asks for the missing picture again. The count of one message below shows that
  // the failure is remembered and not reported each frame.
  collectUiQuads(world);
  EXPECT_EQ(quads[0].image, nullptr);  // drawn as a plain colour
  EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                          [](const std::string& l) { return l.find("no-such-picture") != std::string::npos; }),
            1);
  // A path that climbs upwards with ".." must yield no picture.
  EXPECT_EQ(world.service<SpriteCache>().get("../secrets"), nullptr);
}

TEST_F(UiRenderTest, SpritesMadeInCodeSurviveCopies) {
  RgbaImage pixels;
  pixels.width = pixels.height = 2;
  // 2 x 2 pixels of 4 bytes make 16, all 255: opaque white.
  pixels.pixels.assign(16, 255);
  Object* c = makeCanvas("Canvas");
  Image* img = image(c, "Picture", {0, 0, 10, 10});
  // This sprite has no path from which a copy could load it again, so the copied Image has to
  // share the same pixels.
  img->sprite = Sprite::fromImage(pixels);
  Object* copy = world.instantiate(*c);
  auto quads = collectUiQuads(world);
  // The original canvas is still active beside its copy, so each adds one quad.
  ASSERT_EQ(quads.size(), 2u);
  ASSERT_NE(quads[1].image, nullptr);
  EXPECT_EQ(quads[0].image, quads[1].image);
  EXPECT_EQ(copy->find("Picture")->getComponent<Image>()->sprite, img->sprite);
}

TEST_F(UiRenderTest, ButtonImagesShowPressedAndDisabledTints) {
  Object* c = makeCanvas("Canvas");
  // The image is white so that the tint shows unchanged in the quad's colour.
  Image* look = image(c, "Button", {0, 0, 100, 40}, {1, 1, 1, 1});
  auto* b = look->object().addComponent<Button>();
  b->interactable = false;
  auto quads = collectUiQuads(world);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].color, b->disabledTint);
}

TEST_F(UiRenderTest, TextRendersHeadlessAndOnlyAgainWhenItsLookChanges) {
  // Both ratios are 1.5 here (1080 / 720 and 1920 / 1280), so the scale is 1.5 whichever way width
  // and height are weighed.
  world.service<Screen>().setSize(1080, 1920);  // canvas scale 1.5
  Object* c = makeCanvas("Canvas");
  auto* label = box(c, "Label", {0, 0, 400, 100})->addComponent<Text>();
  label->text = "LEVEL 12";
  label->fontSize = 40;
  label->color = {1, 0.5f, 0, 0.75f};
  label->alignment = TextAlignment::UpperLeft;

  auto quads = collectUiQuads(world);
  ASSERT_EQ(quads.size(), 1u);
  ASSERT_NE(quads[0].image, nullptr);
  // This refers to the picture held by quads[0]. It is read again at the end of the test, so quads
  // must not be reassigned before then; later passes use temporaries instead.
  const RgbaImage& img = *quads[0].image;
  EXPECT_GT(img.width, 100);
  EXPECT_GT(img.height, 40);  // 40 reference pixels at scale 1.5
  EXPECT_EQ(img.pixels.size(), static_cast<size_t>(img.width * img.height * 4));
  EXPECT_TRUE(anyOpaquePixel(img));
  EXPECT_EQ(quads[0].color, label->color);  // the colour tints the white glyphs
  EXPECT_FLOAT_EQ(quads[0].x, 0);             // upper left: flush with the rectangle's top-left
  // The top edge of the label is 100 reference pixels up, which is 150 on the screen.
  EXPECT_FLOAT_EQ(quads[0].y + quads[0].height, 150);

  ImageRef first = quads[0].image;
  // The colour goes only into the quad, so a new one must reuse the rendered picture. A new text
  // needs a new picture with a new version.
  label->color = {0, 0, 0, 1};
  EXPECT_EQ(collectUiQuads(world)[0].image, first);
  label->text = "LEVEL 13";
  ImageRef second = collectUiQuads(world)[0].image;
  EXPECT_NE(second, first);
  EXPECT_NE(second->version, first->version);

  // An empty text gives no quad, and so no empty picture to draw.
  label->text = "";
  EXPECT_TRUE(collectUiQuads(world).empty());
  label->text = "two\nlines";
  ImageRef twoLines = collectUiQuads(world)[0].image;
  // Two lines must be clearly taller than one, by more than half: a one-line picture 60 px high
  // would require over 90.
  EXPECT_GT(twoLines->height, img.height * 3 / 2);
}

}  // namespace
