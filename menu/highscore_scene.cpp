/*
 * Shows one highscore table. It builds the menu layer, then writes each row's score, level and
 * name into the items whose ids end in that row's number. Rows with no matching item are skipped,
 * because setNodeText ignores a null node.
 */
#include "menu/highscore_scene.h"

#include <cstdio>

#include "menu/MenuLayer.h"
#include "menu/highscore_labels.h"
#include "menu/highscore_table.h"
#include "menu/unsaved_highscores.h"

HighscoreScene::HighscoreScene(const std::string& table, const std::string& menu) : m_table(table), m_menu(menu) {}

HighscoreScene::~HighscoreScene() = default;

HighscoreScene* HighscoreScene::create(const std::string& table, const std::string& menu) {
  auto* scene = new HighscoreScene(table, menu);
  if (!scene->init()) {
    delete scene;
    return nullptr;
  }
  scene->autorelease();
  return scene;
}

bool HighscoreScene::init() {
  if (!ScaledScene::init()) return false;
  MenuLayer* layer = MenuLayer::create(m_menu.c_str(), nullptr);
  if (!layer) return false;
  getContent()->addChild(layer);
  const HighscoreTable table = currentHighscoreTable(m_table);
  char id[32], text[32];
  for (std::size_t i = 0; i < table.size(); ++i) {
    const HighscoreEntry& entry = table[i];
    // Row 0 fills "score0", "level0" and "name0"; %zu matches the size_t index.
    std::snprintf(id, sizeof id, "score%zu", i);
    std::snprintf(text, sizeof text, "%d", entry.score);
    setNodeText(layer->findNodeById(id), text);
    std::snprintf(id, sizeof id, "level%zu", i);
    std::snprintf(text, sizeof text, "%d", entry.level);
    setNodeText(layer->findNodeById(id), text);
    std::snprintf(id, sizeof id, "name%zu", i);
    // The name goes through shownHighscoreName, which bounds what is shown to the entry's name
    // byte limit.
    setNodeText(layer->findNodeById(id), shownHighscoreName(entry).c_str());
  }
  return true;
}
