// The particle description cache: one read per file name until a reload, names compared exactly, unreadable
// files not cached.
#include <gtest/gtest.h>

#include "app/reload_registry.h"
#include "framework/cocos2d.h"
#include "game/particle_cache.h"
#include "tests/framework_core/framework_fixture.h"
#include "tests/framework_menus/particle_fixture.h"
#include "tests/framework_render/render_fixture.h"

USING_NS_CC;

namespace {

// Writes particle descriptions into a resource folder. The particle count in each description
// shows which version of a file was read.
class ParticleCacheTest : public fwtest::StageTest {
 protected:
  void writeDescription(const char* name, int particles) {
    particle_fixture::Keys keys = particle_fixture::basicKeys();
    keys["maxParticles"] = std::to_string(particles);
    resources.write(name, particle_fixture::plistText(keys));
  }
  // Empties the global cache before the stage is torn down, so no description cached in one test
  // is served in the next.
  void TearDown() override {
    purgeParticleCache();
    StageTest::TearDown();
  }
  fixtures::ResourceFolder resources;
};

}  // namespace

// The file is rewritten with 20 particles between the first two creates. The second system still
// has 10, so the second create did not read the file. Only after the reload listeners run does a
// create see 20.
TEST_F(ParticleCacheTest, ReadsEachFileOnceUntilTheCacheIsPurged) {
  writeDescription("particle_red.plist", 10);
  CCParticleSystemQuad* first = createParticle("particle_red.plist");
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(g_reloadListeners.empty());  // the purge is hooked to reloads
  writeDescription("particle_red.plist", 20);
  CCParticleSystemQuad* second = createParticle("particle_red.plist");
  ASSERT_NE(second, nullptr);
  // A cached description still yields a separate system for each create.
  EXPECT_NE(first, second);
  EXPECT_EQ(second->getTotalParticles(), 10u);  // from the cached description
  EXPECT_EQ(g_particleCache.size(), 1u);

  // Only the cache's own listener is registered in this program: a reload empties it.
  for (IOnReload* listener : std::vector<IOnReload*>(g_reloadListeners.begin(), g_reloadListeners.end()))
    listener->onReload();
  EXPECT_TRUE(g_particleCache.empty());
  CCParticleSystemQuad* third = createParticle("particle_red.plist");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->getTotalParticles(), 20u);
}

// Two names that differ only in case make two entries. A missing file, a null name and a plist cut
// off after a key all return null and add no entry, so the size stays 2.
TEST_F(ParticleCacheTest, NamesAreExactAndUnreadableFilesAreNotCached) {
  writeDescription("particle_red.plist", 10);
  writeDescription("Particle_red.plist", 10);
  ASSERT_NE(createParticle("particle_red.plist"), nullptr);
  ASSERT_NE(createParticle("Particle_red.plist"), nullptr);
  EXPECT_EQ(g_particleCache.size(), 2u);
  EXPECT_EQ(createParticle("missing.plist"), nullptr);
  EXPECT_EQ(createParticle(nullptr), nullptr);
  EXPECT_EQ(g_particleCache.count("missing.plist"), 0u);
  resources.write("broken.plist", std::string("<plist><dict><key>maxParticles</key>"));
  EXPECT_EQ(createParticle("broken.plist"), nullptr);
  EXPECT_EQ(g_particleCache.size(), 2u);
}
