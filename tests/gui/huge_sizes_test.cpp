// Sizes typed far past any vase or drawing, through the window in both
// languages: the reason given is that the size is too large, and neither the
// recompute nor the 3D preview of a hollow vase is sized by them.
#include <gtest/gtest.h>

#include <string>

#include "app/document_state.h"
#include "app/gadgets.h"
#include "engine/design.h"
#include "tests/gui/support/shell_fixture.h"
#include "text/texts.h"
#include "vase/preview_mesh.h"

namespace {

struct Language {
  const char* const* texts;
  const char* notPositive;
  const char* tooLarge;
};

void TypeHugeSizes(const Language& language) {
  const std::string invalid = language.texts[TX_INFO_INVALID];
  // Width typed as 1e300 on the default circle.
  Retype(GADGET_WIDTH, "1e300");
  EXPECT_EQ(gResult.valid, 0);
  EXPECT_EQ(gResult.message, language.tooLarge);
  EXPECT_EQ(Field(GADGET_INFO), invalid + language.tooLarge);
  Retype(GADGET_WIDTH, "0");
  EXPECT_EQ(gResult.message, language.notPositive);

  // Ellipse 25 x 1e18 without a figure, rectangle 25 x 1e18 with one, both
  // as hollow vases with the preview shown; then the largest size, which
  // the preview builds.
  Retype(GADGET_WIDTH, "25");
  Choose(GADGET_VASE_TYPE, 1);
  PostMenuEvent(MENU_TOGGLE_3D);
  ASSERT_EQ(GetGadgetState(WINDOW_MAIN, GADGET_SHOW_3D), 1);
  const struct {
    int64_t shape, figure;
    const char* height;
    bool valid;
  } cases[] = {{SHAPE_ELLIPSE, FIGURE_NONE, "1e18", false},
               {SHAPE_RECTANGLE, FIGURE_RECTANGLE, "1e18", false},
               {SHAPE_RECTANGLE, FIGURE_RECTANGLE, "1e300", false},
               {SHAPE_ELLIPSE, FIGURE_NONE, "1000000000", true}};
  for (const auto& c : cases) {
    Choose(GADGET_SHAPE, c.shape);
    Choose(GADGET_FIGURE, c.figure);
    Retype(GADGET_HEIGHT, c.height);
    ASSERT_EQ(gResult.valid, c.valid ? 1 : 0) << c.height << " " << gResult.message;
    if (c.valid) {
      EXPECT_GT(gTriangleCount, 0) << c.height;
      EXPECT_EQ(gMeshHeight, 120);
    } else {
      EXPECT_EQ(gResult.message, language.tooLarge) << c.height;
      EXPECT_EQ(Field(GADGET_INFO), invalid + language.tooLarge) << c.height;
      EXPECT_EQ(gVertexCount, 0) << c.height;
    }
  }
}

TEST_F(ShellTest, HugeTypedSizesAreTooLargeInEnglish) {
  TypeHugeSizes({gTextsEn, "Width and height must be greater than 0.", "Sizes must not be larger than 1000000000 mm."});
}

class DutchShellTest : public ShellTest {
 protected:
  void SetUp() override {
    gTexts = gTextsNl;
    ShellTest::SetUp();
  }
  void TearDown() override {
    ShellTest::TearDown();
    gTexts = gTextsEn;
  }
};

TEST_F(DutchShellTest, HugeTypedSizesAreTooLargeInDutch) {
  TypeHugeSizes({gTextsNl, "Breedte en hoogte moeten groter dan 0 zijn.", "Maten mogen niet groter dan 1000000000 mm zijn."});
}

}  // namespace
