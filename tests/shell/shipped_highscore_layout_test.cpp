// The shipped highscore tables and name entry with the widest names a table entry can hold: every column keeps
// clear of the next one, and the entry field shows the whole name, in each language.
#include <gtest/gtest.h>

#include <string>

#include "app/ini_store.h"
#include "menu/MenuLayer.h"
#include "menu/highscore_entry_scene.h"
#include "menu/highscore_scene.h"
#include "menu/highscore_table.h"
#include "tests/game_support/game_stage.h"

USING_NS_CC;

namespace {

class ShippedHighscoreLayout : public game_support::ShippedDataTest {
 protected:
  void TearDown() override {
    getIniStore().languageSuffix = savedSuffix_;
    ShippedDataTest::TearDown();
  }
  std::string savedSuffix_ = getIniStore().languageSuffix;
};

MenuLayer* menuOf(CCNode* scene) {
  return game_support::lastChildOfType<MenuLayer>(static_cast<ScaledScene*>(scene)->getContent());
}

TEST_F(ShippedHighscoreLayout, WidestNamesStayClearOfTheLevelColumn) {
  // 15 bytes of the widest Latin letter, the longest level and score a table shows in play.
  const std::string widest(kHighscoreNameBytes, 'W');
  HighscoreTable table(kHighscoreTableSize, makeHighscoreEntry(widest, 99, 9999999));
  for (const char* name : {"normal", "zen", "test"}) ASSERT_TRUE(writeHighscoreTable(std::string("h-") + name, table));

  for (const char* language : {".en", ".de", ".zh"}) {
    getIniStore().languageSuffix = language;
    for (const char* name : {"normal", "zen", "test"}) {
      CCScene* scene = HighscoreScene::create(std::string("h-") + name, std::string("menu_highscore_") + name);
      ASSERT_NE(scene, nullptr) << name;
      MenuLayer* menu = menuOf(scene);
      ASSERT_NE(menu, nullptr);
      for (int row = 0; row < static_cast<int>(kHighscoreTableSize); ++row) {
        const std::string suffix = std::to_string(row);
        CCNode* nameLabel = menu->findNodeById(("name" + suffix).c_str());
        CCNode* levelLabel = menu->findNodeById(("level" + suffix).c_str());
        CCNode* scoreLabel = menu->findNodeById(("score" + suffix).c_str());
        // Zen has no levels, so its table has no level column: there the name must clear the score.
        ASSERT_TRUE(nameLabel && scoreLabel) << name << " row " << row;
        ASSERT_EQ(levelLabel == nullptr, std::string(name) == "zen") << name << " row " << row;
        const CCRect nameBox = nameLabel->boundingBox(), scoreBox = scoreLabel->boundingBox();
        const CCRect nextBox = levelLabel ? levelLabel->boundingBox() : scoreBox;
        ASSERT_GT(nameBox.size.width, 0) << "the name was not laid out";
        EXPECT_LT(nameBox.getMaxX(), nextBox.getMinX()) << language << " " << name << " row " << row;
        if (levelLabel) {
          EXPECT_LT(nextBox.getMaxX(), scoreBox.getMinX()) << language << " " << name << " row " << row;
        }
        EXPECT_LE(scoreBox.getMaxX(), 640) << language << " " << name << " row " << row;
      }
    }
  }
}

TEST_F(ShippedHighscoreLayout, WidestNameFitsTheEntryField) {
  const std::string widest(kHighscoreNameBytes, 'W');
  for (const char* language : {".en", ".de", ".zh"}) {
    getIniStore().languageSuffix = language;
    HighscoreEntryScene* scene = HighscoreEntryScene::create("h-test", 100, 1);
    ASSERT_NE(scene, nullptr);
    MenuLayer* menu = menuOf(scene);
    auto* field = dynamic_cast<CCTextFieldTTF*>(menu->findNodeById("input"));
    ASSERT_NE(field, nullptr);
    CCLabelTTF* text = CCLabelTTF::create(widest.c_str(), field->getFontName(), field->getFontSize());
    ASSERT_NE(text, nullptr);
    EXPECT_LE(text->getContentSize().width, field->getDimensions().width) << language;
    // The field's frame is the image at the same place.
    const CCRect box = field->boundingBox();
    bool framed = false;
    for (unsigned i = 0; i < menu->getChildrenCount(); ++i) {
      auto* image = dynamic_cast<CCSprite*>(menu->getChildren()->objectAtIndex(i));
      if (!image || !image->getPosition().equals(field->getPosition())) continue;
      const CCRect frame = image->boundingBox();
      framed = frame.getMinX() <= box.getMinX() && box.getMaxX() <= frame.getMaxX();
    }
    EXPECT_TRUE(framed) << language << ": the typed text runs out of its frame";
  }
}

}  // namespace
