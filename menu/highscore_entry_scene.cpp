#include "menu/highscore_entry_scene.h"

#include <cstdio>

#include "framework/text/CCTextFieldTTF.h"
#include "menu/MenuLayer.h"
#include "menu/highscore_labels.h"
#include "menu/highscore_table.h"

using namespace cocos2d;

namespace {
// Characters a player may type into the name field.
constexpr int kNameFieldLimit = 15;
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
  if (!scoreEntersTable(readHighscoreTable(m_table), m_score)) return false;
  if (!ScaledScene::init()) return false;
  m_menu = MenuLayer::create("menu_highscore_entry", nullptr);
  if (!m_menu) return false;
  getContent()->addChild(m_menu);
  auto* field = dynamic_cast<CCTextFieldTTF*>(m_menu->findNodeById("input"));
  if (field) field->setMaxLength(kNameFieldLimit);
  char text[32];
  std::snprintf(text, sizeof text, "%d", m_score);
  setNodeText(m_menu->findNodeById("score"), text);
  std::string name;
  if (field && readUsername(name)) field->setString(name.c_str());
  return true;
}

void HighscoreEntryScene::onExit() {
  if (m_score != 0 && m_menu && !m_stored) {
    m_stored = true;
    CCNode* field = m_menu->findNodeById("input");
    const std::string name = nodeText(field);
    // Without a name field there is no name to remember; the one stored earlier stays.
    if (field) writeUsername(name);
    HighscoreTable table = readHighscoreTable(m_table);
    insertHighscore(table, makeHighscoreEntry(name, m_level, m_score));
    writeHighscoreTable(m_table, table);
  }
  ScaledScene::onExit();
}
