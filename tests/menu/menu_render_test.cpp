// A menu scene on a real window: the design area scaled into the window, its images and tints in place.
#include <gtest/gtest.h>

#include "app/ini_store.h"
#include "framework/director/CCDirector.h"
#include "menu/MenuScene.h"
#include "menu_test_support.h"
#include "tests/framework_render/image_fixtures.h"
#include "tests/framework_render/render_fixture.h"

using namespace cocos2d;
using fixtures::Pixel;

namespace {

class MenuRender : public fixtures::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    os::setMessageBoxHandler([](const os::MessageBoxRequest&) { return false; });
  }
  void TearDown() override {
    menu_test::useIni("");
    os::setMessageBoxHandler(nullptr);
    RenderTest::TearDown();
  }
};

TEST_F(MenuRender, ItemsLandScaledAndCentredInTheWindow) {
  // A 200 x 160 window shows the 640 x 860 area at 160 / 860: 119 pixels wide, starting 40.5 pixels in.
  resources.write("w.png", fixtures::encodePng(64, 32, fixtures::solidRgba(64, 32, 255, 255, 255, 255)));
  menu_test::useIni(
      "[m]\npos(1)=320,430\nimage()=w.png\nscale()=4\nimagetint()=00f\n"
      "pos(2)=40,40\nimage()=w.png\nimagetint()=f00\n"
      "pos(3)=600,40\nfunction()=x\nimage()=w.png\nimagetint()=0f0\n");
  MenuScene* scene = MenuScene::create("m");
  ASSERT_NE(scene, nullptr);
  render(scene);
  EXPECT_EQ(pixel(100, 80), (Pixel{0, 0, 255, 255})) << "centre of the window";
  const float s = 160.0f / 860;
  const float left = (200 - 640 * s) / 2;
  EXPECT_EQ(pixel(int(left + 40 * s), int(40 * s)), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(pixel(int(left + 600 * s), int(40 * s)), (Pixel{0, 255, 0, 255}));
  EXPECT_EQ(pixel(int(left) - 5, 80)[2], 0) << "nothing outside the design area";
}

}  // namespace
