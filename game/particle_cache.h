#pragma once

#include <map>
#include <string>

namespace cocos2d {
class CCDictionary;
class CCParticleSystemQuad;
}  // namespace cocos2d

// Parsed particle descriptions by file name (as passed, case-sensitive); each holds one reference.
extern std::map<std::string, cocos2d::CCDictionary*> g_particleCache;

// A new autoreleased particle system from a .plist description, read and parsed once per name until the next
// reload of game.ini; null when the file cannot be read or describes no system (such a name is not cached, so
// a fixed file is read again).
cocos2d::CCParticleSystemQuad* createParticle(const char* file);

// Releases every cached description.
void purgeParticleCache();
