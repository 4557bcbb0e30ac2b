/*
 * Owns the one analytics client. analyticsInit builds it from default settings, environment
 * overrides and the data folder when that folder is usable, then publishes a raw pointer to it.
 * The other calls go through that pointer, and analyticsShutdown clears the pointer before
 * releasing the owner.
 */
#include "app/analytics_facade.h"

#include "analytics/crash_handler.h"
#include "analytics/tracker.h"
#include "analytics/tracker_settings.h"
#include "app/data_folder.h"

#include <cstdio>
#include <exception>
#include <memory>

Tracker::CTracker* g_analyticsClient = nullptr;

namespace {
std::unique_ptr<Tracker::CTracker> g_client;
}  // namespace

void analyticsInit(int gameId, const std::string& guid) {
  if (g_analyticsClient) return;
  Tracker::Settings settings = Tracker::defaultSettings(gameId, guid);
  Tracker::applyEnvironment(settings);
  if (isDataFolderUsable()) settings.dataFolder = getDataFolder();
  try {
    g_client = std::make_unique<Tracker::CTracker>(settings);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "analytics: not started: %s\n", e.what());
    return;
  }
  g_analyticsClient = g_client.get();
  installCrashHandler();
  g_analyticsClient->AppendGameInfo("system = Linux \n");
  g_analyticsClient->Log().ResendFailed();
  g_analyticsClient->Log().View();
}

void analyticsCustomMetric(const std::string& group, const std::string& name) {
  if (!g_analyticsClient) return;
  g_analyticsClient->Log().CustomMetric(name, group);
}

void analyticsShutdown() {
  g_analyticsClient = nullptr;
  g_client.reset();
}
