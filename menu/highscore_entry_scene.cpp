#include "menu/highscore_entry_scene.h"

#include <cstdio>
#include <cstring>

#include "framework/director/CCDirector.h"
#include "framework/input/CCTouch.h"
#include "framework/input/CCTouchDispatcher.h"
#include "framework/platform/CCEGLViewKeyMap.h"
#include "menu/MenuLayer.h"
#include "menu/highscore_labels.h"
#include "menu/highscore_table.h"
#include "menu/next_scene_popup.h"
#include "menu/unsaved_highscores.h"

using namespace cocos2d;

namespace {
// Characters a player may type into the name field.
constexpr int kNameFieldLimit = 15;
// Tells the player that the entry could not be stored.
const char* const kNotStoredPopup = "popup_highscore_not_saved";
}  // namespace

HighscoreEntryScene::HighscoreEntryScene(const std::string& table, int score, int level)
    : m_table(table), m_score(score), m_level(level) {}

HighscoreEntryScene::~HighscoreEntryScene() = default;

HighscoreEntryScene* HighscoreEntryScene::create(const std::string& table, int score, int level) {
  auto* scene = new HighscoreEntryScene(table, score, level);
  if (!scene->init()) {
    delete scene;
    return nullptr;
  }
  scene->autorelease();
  return scene;
}

bool HighscoreEntryScene::init() {
  // A score of 0 is never stored, so it is not asked for a name either.
  if (m_score == 0 || !scoreEntersTable(currentHighscoreTable(m_table), m_score)) return false;
  if (!ScaledScene::init()) return false;
  m_menu = MenuLayer::create("menu_highscore_entry", nullptr);
  if (!m_menu) return false;
  getContent()->addChild(m_menu);
  CCTextFieldTTF* field = nameField();
  if (field) field->setMaxLength(kNameFieldLimit);
  char text[32];
  std::snprintf(text, sizeof text, "%d", m_score);
  setNodeText(m_menu->findNodeById("score"), text);
  std::string name;
  if (field && readUsername(name)) field->setString(name.c_str());
  return true;
}

CCTextFieldTTF* HighscoreEntryScene::nameField() const {
  return m_menu ? dynamic_cast<CCTextFieldTTF*>(m_menu->findNodeById("input")) : nullptr;
}

void HighscoreEntryScene::onEnter() {
  ScaledScene::onEnter();
  CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
  if (CCTextFieldTTF* field = nameField()) {
    field->setDelegate(this);
    m_menu->attachField(field);
  }
}

bool HighscoreEntryScene::ccTouchBegan(CCTouch* touch, CCEvent*) {
  if (touch->isKeyTouch() && touch->getID() == kVK_RETURN && m_menu) m_menu->keyBackClicked();
  return false;
}

bool HighscoreEntryScene::onTextFieldInsertText(CCTextFieldTTF* sender, const char* text, int len) {
  if (std::strcmp(text, "\n") == 0) return false;
  return std::strlen(sender->getString()) + static_cast<size_t>(len) > kHighscoreNameBytes;
}

void HighscoreEntryScene::onExit() {
  CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
  if (CCTextFieldTTF* field = nameField()) field->setDelegate(nullptr);
  if (m_menu && !m_stored) {
    m_stored = true;
    CCNode* field = m_menu->findNodeById("input");
    const std::string name = nodeText(field);
    // Without a name field there is no name to remember; the one stored earlier stays.
    if (field) writeUsername(name);
    HighscoreTable table = currentHighscoreTable(m_table);
    insertHighscore(table, makeHighscoreEntry(name, m_level, m_score));
    // The entry then stays in the tables of this run only; the scene that follows says so.
    if (!storeHighscoreTable(m_table, table)) openPopupInNextScene(kNotStoredPopup);
  }
  ScaledScene::onExit();
}
