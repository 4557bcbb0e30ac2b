/*
 * Emits particles on a timer, ages and moves them every frame, and drops dead ones by moving the
 * last living particle into their slot, so living particles always fill the front of m_particles.
 * initWithDictionary checks the particle count and emitter type, sizes the pool through
 * initWithTotalParticles, copies the description's fields and then loads a texture by name or from
 * embedded data; init fails if any of these steps fails. onEnter schedules update, which gathers
 * time into an emit counter and calls addParticle, which calls initParticle. initParticle sets
 * each particle's start values and per-second deltas as base plus variance times a random draw.
 * Every draw goes through one file-wide function pointer that setRandomSource can replace, and
 * updateBlendFunc derives m_bOpacityModifyRGB from the texture and the blend pair.
 */
#include "framework/particles/CCParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "framework/base/CCDictionary.h"
#include "framework/base/CCString.h"
#include "framework/director/CCScheduler.h"
#include "framework/particles/ParticleTextureData.h"
#include "framework/platform/CCFileUtils.h"
#include "framework/textures/CCImage.h"
#include "framework/textures/CCTexture2D.h"
#include "framework/textures/CCTextureCache.h"

namespace cocos2d {

namespace {

// The default blend pair; updateBlendFunc treats exactly this pair as premultiplied blending.
constexpr GLenum kGlOne = 1;
constexpr GLenum kGlOneMinusSrcAlpha = 0x0303;

float defaultRandom() { return CCRANDOM_MINUS1_1(); }
// Shared by every particle system in the process, so replacing it affects all of them at once.
CCParticleSystem::RandomMinus1To1 s_random = defaultRandom;

// Every random draw goes through here, so a fixed test source fixes every value initParticle
// produces.
float rnd() { return s_random(); }

// Keeps colour components in [0, 1] after the variance is added, e.g. 0.9 + 0.3 × 1 gives 1.
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float readFloat(CCDictionary* dict, const char* key) { return dict->valueForKey(key)->floatValue(); }

// Builds four keys from the prefix, e.g. "startColor" gives "startColorRed", "startColorGreen",
// "startColorBlue" and "startColorAlpha".
ccColor4F readColor(CCDictionary* dict, const char* prefix)
{
    const std::string p(prefix);
    return ccColor4F{readFloat(dict, (p + "Red").c_str()), readFloat(dict, (p + "Green").c_str()),
                     readFloat(dict, (p + "Blue").c_str()), readFloat(dict, (p + "Alpha").c_str())};
}

// Particle timing divides by these; a description with nonsense there must not yield NaN positions.
bool isUsableLife(float life) { return std::isfinite(life) && life > 0.0f; }

}  // namespace

// A null source restores the default instead of leaving the pointer null.
void CCParticleSystem::setRandomSource(RandomMinus1To1 source) { s_random = source ? source : defaultRandom; }

// The pool is empty until initWithTotalParticles runs, so count 0 == total 0 makes isFull true;
// addParticle then refuses and update emits nothing.
CCParticleSystem::CCParticleSystem()
    : m_uParticleCount(0),
      m_uTotalParticles(0),
      m_fEmitCounter(0),
      m_fElapsed(0),
      m_bIsActive(true),
      m_bIsAutoRemoveOnFinish(false),
      m_pReferenceNode(nullptr),
      m_nEmitterMode(kCCParticleModeGravity),
      m_ePositionType(kCCPositionTypeFree),
      m_fDuration(0),
      m_fLife(0),
      m_fLifeVar(0),
      m_fAngle(0),
      m_fAngleVar(0),
      m_fStartSize(0),
      m_fStartSizeVar(0),
      m_fEndSize(0),
      m_fEndSizeVar(0),
      m_tStartColor{0, 0, 0, 0},
      m_tStartColorVar{0, 0, 0, 0},
      m_tEndColor{0, 0, 0, 0},
      m_tEndColorVar{0, 0, 0, 0},
      m_fStartSpin(0),
      m_fStartSpinVar(0),
      m_fEndSpin(0),
      m_fEndSpinVar(0),
      m_fEmissionRate(0),
      modeA{CCPointZero, 0, 0, 0, 0, 0, 0, false},
      modeB{0, 0, 0, 0, 0, 0},
      m_pTexture(nullptr),
      m_tBlendFunc{kGlOne, kGlOneMinusSrcAlpha},
      m_bOpacityModifyRGB(false)
{
}

CCParticleSystem::~CCParticleSystem() { CC_SAFE_RELEASE(m_pTexture); }

bool CCParticleSystem::initWithTotalParticles(unsigned int numberOfParticles)
{
    // E.g. 10000 passes and 10001 fails; a failure here changes no state.
    if (numberOfParticles == 0 || numberOfParticles > kCCParticleMaxTotal) return false;
    m_uTotalParticles = numberOfParticles;
    // Slots hold value-initialised particles; only the first m_uParticleCount slots are alive.
    m_particles.assign(numberOfParticles, tCCParticle{});
    m_uParticleCount = 0;
    m_bIsActive = true;
    // These defaults are reset here, so a caller such as initWithDictionary must set its own
    // values after this call.
    m_tBlendFunc = ccBlendFunc{kGlOne, kGlOneMinusSrcAlpha};
    m_ePositionType = kCCPositionTypeFree;
    m_nEmitterMode = kCCParticleModeGravity;
    m_bIsAutoRemoveOnFinish = false;
    return true;
}

void CCParticleSystem::onEnter()
{
    // The isUpdateScheduled check keeps a second onEnter from scheduling the update twice.
    CCNode::onEnter();
    // Scheduled here rather than in init: a system whose init fails is deleted outright and must leave no
    // scheduler entry behind. Priority 1 steps it after the actions and the layers' updates, so it sees where
    // the emitter went this frame.
    if (!getScheduler()->isUpdateScheduled(this)) scheduleUpdateWithPriority(1);
}

bool CCParticleSystem::initWithDictionary(CCDictionary* dictionary, const char* dirname)
{
    if (!dictionary) return false;
    // Through floatValue, so "1e9" or "-3" are read too; anything outside the count range fails below.
    const float maxParticles = readFloat(dictionary, "maxParticles");
    // The negated form also rejects NaN, since every comparison with NaN is false. E.g. 0.5 fails,
    // and 2.9 passes and is truncated to 2 below.
    if (!(maxParticles >= 1.0f && maxParticles <= (float)kCCParticleMaxTotal)) return false;
    const int emitterType = dictionary->valueForKey("emitterType")->intValue();
    // Both checks come before initWithTotalParticles, so a rejected description leaves the system
    // as it was.
    if (emitterType != kCCParticleModeGravity && emitterType != kCCParticleModeRadius) return false;
    if (!initWithTotalParticles((unsigned int)maxParticles)) return false;

    m_fAngle = readFloat(dictionary, "angle");
    m_fAngleVar = readFloat(dictionary, "angleVariance");
    m_fDuration = readFloat(dictionary, "duration");
    // The raw integers go straight into the blend pair; updateBlendFunc at the end judges them.
    m_tBlendFunc.src = (GLenum)dictionary->valueForKey("blendFuncSource")->intValue();
    m_tBlendFunc.dst = (GLenum)dictionary->valueForKey("blendFuncDestination")->intValue();

    m_tStartColor = readColor(dictionary, "startColor");
    m_tStartColorVar = readColor(dictionary, "startColorVariance");
    m_tEndColor = readColor(dictionary, "finishColor");
    m_tEndColorVar = readColor(dictionary, "finishColorVariance");

    m_fStartSize = readFloat(dictionary, "startParticleSize");
    m_fStartSizeVar = readFloat(dictionary, "startParticleSizeVariance");
    m_fEndSize = readFloat(dictionary, "finishParticleSize");
    m_fEndSizeVar = readFloat(dictionary, "finishParticleSizeVariance");

    // The source position becomes the node's position; m_tSourcePosition is not read from the
    // description.
    setPosition(CCPoint(readFloat(dictionary, "sourcePositionx"), readFloat(dictionary, "sourcePositiony")));
    m_tPosVar = CCPoint(readFloat(dictionary, "sourcePositionVariancex"),
                        readFloat(dictionary, "sourcePositionVariancey"));

    m_fStartSpin = readFloat(dictionary, "rotationStart");
    m_fStartSpinVar = readFloat(dictionary, "rotationStartVariance");
    m_fEndSpin = readFloat(dictionary, "rotationEnd");
    m_fEndSpinVar = readFloat(dictionary, "rotationEndVariance");

    // Only the struct for the chosen mode is filled; the other keeps its earlier values.
    m_nEmitterMode = emitterType;
    if (m_nEmitterMode == kCCParticleModeGravity) {
        modeA.gravity = CCPoint(readFloat(dictionary, "gravityx"), readFloat(dictionary, "gravityy"));
        modeA.speed = readFloat(dictionary, "speed");
        modeA.speedVar = readFloat(dictionary, "speedVariance");
        modeA.radialAccel = readFloat(dictionary, "radialAcceleration");
        modeA.radialAccelVar = readFloat(dictionary, "radialAccelVariance");
        modeA.tangentialAccel = readFloat(dictionary, "tangentialAcceleration");
        modeA.tangentialAccelVar = readFloat(dictionary, "tangentialAccelVariance");
        modeA.rotationIsDir = dictionary->valueForKey("rotationIsDir")->boolValue();
    } else {
        // The radius mode reads maxRadius as the start radius and minRadius as the end radius,
        // with no end variance.
        modeB.startRadius = readFloat(dictionary, "maxRadius");
        modeB.startRadiusVar = readFloat(dictionary, "maxRadiusVariance");
        modeB.endRadius = readFloat(dictionary, "minRadius");
        modeB.endRadiusVar = 0;
        modeB.rotatePerSecond = readFloat(dictionary, "rotatePerSecond");
        modeB.rotatePerSecondVar = readFloat(dictionary, "rotatePerSecondVariance");
    }

    m_fLife = readFloat(dictionary, "particleLifespan");
    m_fLifeVar = readFloat(dictionary, "particleLifespanVariance");
    // E.g. 100 particles with a life of 2 gives 50 per second, one every 0.02 s, which fills the
    // pool in one lifetime. A non-finite or non-positive life gives 0, and update then emits
    // nothing.
    m_fEmissionRate = isUsableLife(m_fLife) ? (float)m_uTotalParticles / m_fLife : 0.0f;

    // The description carries no position type; effects made this way are always free.
    m_ePositionType = kCCPositionTypeFree;
    // If the texture fails, init fails even though every field above has already been overwritten.
    if (!loadTextureFromDictionary(dictionary, dirname ? dirname : "")) return false;
    // setTexture skips updateBlendFunc when the texture is already set, so the flag is recomputed
    // here against the blend pair just read.
    m_bOpacityModifyRGB = false;
    updateBlendFunc();
    return true;
}

bool CCParticleSystem::loadTextureFromDictionary(CCDictionary* dictionary, const char* dirname)
{
    // E.g. "fx/spark.png" with dirname "" becomes "spark.png"; with "particles/" it becomes
    // "particles/fx/spark.png". This is plain concatenation, so dirname must end in its own
    // separator.
    std::string name = dictionary->valueForKey("textureFileName")->getCString();
    if (!*dirname) {
        // With no base folder only the bare file name counts.
        const size_t slash = name.find_last_of("/\\");
        if (slash != std::string::npos) name = name.substr(slash + 1);
    } else if (!name.empty()) {
        name = std::string(dirname) + name;
    }

    CCTexture2D* texture = nullptr;
    if (!name.empty()) {
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        // Pop-up notify is turned off only for the cache lookup and restored to its previous
        // value, since a miss falls back to the embedded data.
        const bool notify = files->isPopupNotify();
        files->setPopupNotify(false);
        texture = CCTextureCache::sharedTextureCache()->addImage(name.c_str());
        files->setPopupNotify(notify);
    }
    // Reached when there is no name or the cache returned null.
    if (!texture) {
        const CCString* data = dictionary->valueForKey("textureImageData");
        if (data->length() == 0) return false;
        // A nullopt result, or bytes that isAcceptableParticlePng rejects, fail the load before
        // CCImage sees them.
        std::optional<std::vector<uint8_t>> png = inflateParticleTextureData(data->m_sString);
        if (!png || !isAcceptableParticlePng(png->data(), png->size())) return false;
        // The image is released below whether decoding succeeds or fails.
        CCImage* image = new CCImage();
        if (image->initWithImageData(png->data(), (int)png->size())) {
            // With a name, the decoded image goes into the texture cache under that name. Without
            // one, or when the cache returns null, a standalone texture is built.
            texture = name.empty() ? nullptr : CCTextureCache::sharedTextureCache()->addUIImage(image, name.c_str());
            if (!texture) {
                texture = new CCTexture2D();
                // After autorelease, the retain in setTexture is the only lasting hold; a texture
                // whose init fails is deleted directly.
                if (texture->initWithImage(image)) texture->autorelease();
                else CC_SAFE_DELETE(texture);
            }
        }
        image->release();
    }
    if (!texture) return false;
    setTexture(texture);
    return true;
}

void CCParticleSystem::setTexture(CCTexture2D* texture)
{
    // Returning early on the same pointer avoids a release that could free the texture being kept,
    // and it also skips updateBlendFunc.
    if (m_pTexture == texture) return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
    updateBlendFunc();
}

void CCParticleSystem::updateBlendFunc()
{
    // With no texture, the flag keeps whatever value it had.
    if (!m_pTexture) return;
    // Premultiplied textures with the premultiplied blend want premultiplied vertex colours too.
    m_bOpacityModifyRGB = m_pTexture->hasPremultipliedAlpha() && m_tBlendFunc.src == kGlOne &&
                          m_tBlendFunc.dst == kGlOneMinusSrcAlpha;
}

bool CCParticleSystem::addParticle()
{
    // A new particle always takes the first free slot, at index m_uParticleCount.
    if (isFull()) return false;
    initParticle(&m_particles[m_uParticleCount]);
    ++m_uParticleCount;
    return true;
}

void CCParticleSystem::initParticle(tCCParticle* particle)
{
    // Each value is its base plus variance times a draw in [-1, 1]. E.g. a life of 2 with a
    // variance of 0.5 gives 1.5 to 2.5, and a negative result becomes 0.
    particle->timeToLive = std::max(0.0f, m_fLife + m_fLifeVar * rnd());
    particle->pos = CCPoint(m_tSourcePosition.x + m_tPosVar.x * rnd(), m_tSourcePosition.y + m_tPosVar.y * rnd());

    const ccColor4F start{clamp01(m_tStartColor.r + m_tStartColorVar.r * rnd()),
                          clamp01(m_tStartColor.g + m_tStartColorVar.g * rnd()),
                          clamp01(m_tStartColor.b + m_tStartColorVar.b * rnd()),
                          clamp01(m_tStartColor.a + m_tStartColorVar.a * rnd())};
    const ccColor4F end{clamp01(m_tEndColor.r + m_tEndColorVar.r * rnd()),
                        clamp01(m_tEndColor.g + m_tEndColorVar.g * rnd()),
                        clamp01(m_tEndColor.b + m_tEndColorVar.b * rnd()),
                        clamp01(m_tEndColor.a + m_tEndColorVar.a * rnd())};
    particle->color = start;
    const float ttl = particle->timeToLive;
    // The deltas are per second and reach the end values exactly at death. E.g. a ttl of 2 with
    // alpha going from 1 to 0 gives a delta of -0.5. A ttl of 0 gives zero deltas instead of
    // dividing by zero, and that particle dies in its first update.
    const float inv = ttl > 0 ? 1.0f / ttl : 0.0f;
    particle->deltaColor = ccColor4F{(end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv,
                                     (end.a - start.a) * inv};

    const float startSize = std::max(0.0f, m_fStartSize + m_fStartSizeVar * rnd());
    particle->size = startSize;
    // The -1 marker keeps the start size, and it also skips one random draw, so a fixed source
    // then yields a different sequence.
    if (m_fEndSize == kCCParticleStartSizeEqualToEndSize) {
        particle->deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, m_fEndSize + m_fEndSizeVar * rnd());
        particle->deltaSize = (endSize - startSize) * inv;
    }

    const float startSpin = m_fStartSpin + m_fStartSpinVar * rnd();
    const float endSpin = m_fEndSpin + m_fEndSpinVar * rnd();
    particle->rotation = startSpin;
    particle->deltaRotation = (endSpin - startSpin) * inv;

    // startPos records the emitter position at birth. The grouped type leaves it untouched, and
    // drawPositionOf ignores it in that case.
    if (m_ePositionType == kCCPositionTypeFree) particle->startPos = emitterPositionInReferenceSpace();
    else if (m_ePositionType == kCCPositionTypeRelative) particle->startPos = m_obPosition;

    // The angle is in radians and shared by both modes: the direction of travel in gravity mode,
    // the start angle in radius mode.
    const float angle = CC_DEGREES_TO_RADIANS(m_fAngle + m_fAngleVar * rnd());
    if (m_nEmitterMode == kCCParticleModeGravity) {
        const float speed = modeA.speed + modeA.speedVar * rnd();
        particle->modeA.dir = CCPoint(std::cos(angle) * speed, std::sin(angle) * speed);
        particle->modeA.radialAccel = modeA.radialAccel + modeA.radialAccelVar * rnd();
        particle->modeA.tangentialAccel = modeA.tangentialAccel + modeA.tangentialAccelVar * rnd();
        // This replaces the start spin with the initial heading, but deltaRotation still applies.
        // E.g. dir (0, 5) gives atan2 = 90°, so the rotation is -90.
        if (modeA.rotationIsDir)
            particle->rotation = -CC_RADIANS_TO_DEGREES(std::atan2(particle->modeA.dir.y, particle->modeA.dir.x));
    } else {
        const float startRadius = modeB.startRadius + modeB.startRadiusVar * rnd();
        const float endRadius = modeB.endRadius + modeB.endRadiusVar * rnd();
        particle->modeB.radius = startRadius;
        // The marker is checked on the base end radius only.
        particle->modeB.deltaRadius =
            modeB.endRadius == kCCParticleStartRadiusEqualToEndRadius ? 0.0f : (endRadius - startRadius) * inv;
        particle->modeB.angle = angle;
        // Stored already converted to radians, because update adds it straight to the radian
        // angle.
        particle->modeB.degreesPerSecond =
            CC_DEGREES_TO_RADIANS(modeB.rotatePerSecond + modeB.rotatePerSecondVar * rnd());
    }
}

void CCParticleSystem::stopSystem()
{
    m_bIsActive = false;
    // Setting elapsed to the duration marks the run as finished. Living particles keep ageing, and
    // the cleared counter means a restart begins with no backlog.
    m_fElapsed = m_fDuration;
    m_fEmitCounter = 0;
}

void CCParticleSystem::resetSystem()
{
    m_bIsActive = true;
    m_fElapsed = 0;
    // A ttl of 0 makes the next update remove every particle that was alive.
    for (unsigned int i = 0; i < m_uParticleCount; ++i) m_particles[i].timeToLive = 0;
}

CCPoint CCParticleSystem::emitterPositionInReferenceSpace()
{
    CCAffineTransform t = nodeToParentTransform();
    // Walks up from the parent to the reference node, or to the root when the reference node is
    // null or not an ancestor, composing each parent's transform after the ones below it.
    for (CCNode* p = m_pParent; p && p != m_pReferenceNode; p = p->getParent())
        t = CCAffineTransformConcat(t, p->nodeToParentTransform());
    return CCPointApplyAffineTransform(CCPointZero, t);
}

CCPoint CCParticleSystem::currentEmitterPosition()
{
    if (m_ePositionType == kCCPositionTypeFree) return emitterPositionInReferenceSpace();
    if (m_ePositionType == kCCPositionTypeRelative) return m_obPosition;
    // The grouped type needs no emitter position.
    return CCPointZero;
}

CCPoint CCParticleSystem::drawPositionOf(const tCCParticle& particle, const CCPoint& currentPosition) const
{
    if (m_ePositionType == kCCPositionTypeGrouped) return particle.pos;
    // The particle is shifted back by how far the emitter moved since its birth. E.g. born with
    // the emitter at (50, 0), which is now at (80, 0), a pos of (5, 0) is drawn at (-25, 0).
    return particle.pos - (currentPosition - particle.startPos);
}

void CCParticleSystem::update(float dt)
{
    if (m_bIsActive && m_fEmissionRate > 0) {
        // Seconds per particle. E.g. a rate of 50 gives 0.02; a dt of 0.05 emits two particles
        // (0.05 → 0.03 → 0.01) and carries 0.01 forward. The strict > means exactly 0.02 waits for
        // the next frame.
        const float rate = 1.0f / m_fEmissionRate;
        // The counter does not grow while the pool is full, so freed slots do not cause a burst to
        // catch up.
        if (m_uParticleCount < m_uTotalParticles) m_fEmitCounter += dt;
        while (m_uParticleCount < m_uTotalParticles && m_fEmitCounter > rate) {
            addParticle();
            m_fEmitCounter -= rate;
        }
        m_fElapsed += dt;
        // A duration of -1 never stops. A duration of 0 stops after the emission of the first
        // update.
        if (m_fDuration != kCCParticleDurationInfinity && m_fDuration < m_fElapsed) stopSystem();
    }

    // Particles born this frame are aged in this same pass.
    unsigned int i = 0;
    while (i < m_uParticleCount) {
        tCCParticle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            if (m_nEmitterMode == kCCParticleModeGravity) {
                CCPoint radial = CCPointZero;
                // Radial points away from the particle's own origin; at the origin it stays zero,
                // since (0, 0) cannot be normalised.
                if (p.pos.x != 0 || p.pos.y != 0) radial = ccpNormalize(p.pos);
                // The tangential direction is the radial direction turned 90° counter-clockwise.
                CCPoint tangential(-radial.y, radial.x);
                radial = radial * p.modeA.radialAccel;
                tangential = tangential * p.modeA.tangentialAccel;
                const CCPoint accel = (radial + tangential + modeA.gravity) * dt;
                // Acceleration changes the velocity first, and the new velocity then moves the
                // position.
                p.modeA.dir = p.modeA.dir + accel;
                p.pos = p.pos + p.modeA.dir * dt;
            } else {
                p.modeB.angle += p.modeB.degreesPerSecond * dt;
                p.modeB.radius += p.modeB.deltaRadius * dt;
                // The negation places angle 0 and radius 100 at (-100, 0).
                p.pos = CCPoint(-std::cos(p.modeB.angle) * p.modeB.radius, -std::sin(p.modeB.angle) * p.modeB.radius);
            }
            p.color.r += p.deltaColor.r * dt;
            p.color.g += p.deltaColor.g * dt;
            p.color.b += p.deltaColor.b * dt;
            p.color.a += p.deltaColor.a * dt;
            // The size never goes below 0, even when the end size is smaller than the start.
            p.size = std::max(0.0f, p.size + p.deltaSize * dt);
            p.rotation += p.deltaRotation * dt;
            ++i;
        } else {
            // Keep the living particles packed at the front.
            if (i != m_uParticleCount - 1) m_particles[i] = m_particles[m_uParticleCount - 1];
            --m_uParticleCount;
        }
    }

    // Needs a parent to leave; the update is unscheduled before removeChild, and nothing touches
    // members after that call.
    if (m_bIsAutoRemoveOnFinish && !m_bIsActive && m_uParticleCount == 0 && m_pParent) {
        unscheduleUpdate();
        m_pParent->removeChild(this, true);
    }
}

}  // namespace cocos2d
