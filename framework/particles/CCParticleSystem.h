#pragma once
// A particle emitter node: emits, ages and moves particles every frame (update at priority 1 while running)
// and leaves drawing to CCParticleSystemQuad.
//
// Free particles keep their place in a reference space while the emitter moves: the window by default, or the
// space of the reference node (setReferenceNode) -- the game hands its layer, so effects stay put inside a
// scaled content node.

#include <vector>

#include "framework/base/ccTypes.h"
#include "framework/nodes/CCNode.h"
#include "framework/nodes/CCProtocols.h"

namespace cocos2d {

class CCDictionary;
class CCTexture2D;

enum tCCPositionType {
    // Emitted particles stay where they were emitted while the emitter moves.
    kCCPositionTypeFree,
    // Particles follow the emitter's position but not its parent's moves.
    kCCPositionTypeRelative,
    // Particles move with the emitter.
    kCCPositionTypeGrouped,
};
typedef tCCPositionType ccPositionType;

enum {
    kCCParticleModeGravity = 0,
    kCCParticleModeRadius = 1,
};
inline constexpr float kCCParticleDurationInfinity = -1;
inline constexpr float kCCParticleStartSizeEqualToEndSize = -1;
inline constexpr float kCCParticleStartRadiusEqualToEndRadius = -1;

// More particles than this in one system make init fail: a description cannot make us allocate without bound.
inline constexpr unsigned int kCCParticleMaxTotal = 10000;

struct tCCParticle {
    CCPoint pos;
    CCPoint startPos;
    ccColor4F color;
    ccColor4F deltaColor;
    float size;
    float deltaSize;
    float rotation;
    float deltaRotation;
    float timeToLive;
    struct {
        CCPoint dir;
        float radialAccel;
        float tangentialAccel;
    } modeA;
    struct {
        float angle;
        float degreesPerSecond;
        float radius;
        float deltaRadius;
    } modeB;
};

class CCParticleSystem : public CCNode, public CCTextureProtocol {
public:
    CCParticleSystem();
    ~CCParticleSystem() override;

    // Reads the description; dirname is the folder texture names are taken relative to ("" = bare names).
    // False for an unknown emitter type, a particle count of 0 or above kCCParticleMaxTotal, or no texture.
    virtual bool initWithDictionary(CCDictionary* dictionary, const char* dirname);
    bool initWithDictionary(CCDictionary* dictionary) { return initWithDictionary(dictionary, ""); }
    virtual bool initWithTotalParticles(unsigned int numberOfParticles);

    void onEnter() override;

    void update(float dt) override;

    bool addParticle();
    void initParticle(tCCParticle* particle);
    void stopSystem();
    // Starts emitting again from scratch; living particles die at once.
    void resetSystem();
    bool isFull() const { return m_uParticleCount == m_uTotalParticles; }
    bool isActive() const { return m_bIsActive; }
    unsigned int getParticleCount() const { return m_uParticleCount; }
    unsigned int getTotalParticles() const { return m_uTotalParticles; }
    const tCCParticle* getParticles() const { return m_particles.data(); }

    // Once emission has stopped and the last particle is gone, the system removes itself (with cleanup).
    bool isAutoRemoveOnFinish() const { return m_bIsAutoRemoveOnFinish; }
    void setAutoRemoveOnFinish(bool value) { m_bIsAutoRemoveOnFinish = value; }

    // Not owned. The free position type measures the emitter's position in this node's space.
    void setReferenceNode(CCNode* node) { m_pReferenceNode = node; }
    CCNode* getReferenceNode() const { return m_pReferenceNode; }
    // The emitter position the free type works in: (0, 0) through the node-to-parent transforms from this
    // node up to (not including) the reference node; the world position when there is none.
    CCPoint emitterPositionInReferenceSpace();

    // Where particle p is drawn, in this node's space, for the current emitter position.
    CCPoint drawPositionOf(const tCCParticle& particle, const CCPoint& currentPosition) const;
    // The current position the position type works in (free: reference space; relative: the node position).
    CCPoint currentEmitterPosition();

    // --- properties ---
    int getEmitterMode() const { return m_nEmitterMode; }
    void setEmitterMode(int mode) { m_nEmitterMode = mode; }
    ccPositionType getPositionType() const { return m_ePositionType; }
    void setPositionType(ccPositionType type) { m_ePositionType = type; }
    float getDuration() const { return m_fDuration; }
    void setDuration(float duration) { m_fDuration = duration; }
    float getElapsed() const { return m_fElapsed; }
    const CCPoint& getSourcePosition() const { return m_tSourcePosition; }
    void setSourcePosition(const CCPoint& p) { m_tSourcePosition = p; }
    const CCPoint& getPosVar() const { return m_tPosVar; }
    void setPosVar(const CCPoint& p) { m_tPosVar = p; }
    float getLife() const { return m_fLife; }
    void setLife(float life) { m_fLife = life; }
    float getLifeVar() const { return m_fLifeVar; }
    void setLifeVar(float v) { m_fLifeVar = v; }
    float getAngle() const { return m_fAngle; }
    void setAngle(float angle) { m_fAngle = angle; }
    float getAngleVar() const { return m_fAngleVar; }
    void setAngleVar(float v) { m_fAngleVar = v; }
    float getStartSize() const { return m_fStartSize; }
    void setStartSize(float v) { m_fStartSize = v; }
    float getStartSizeVar() const { return m_fStartSizeVar; }
    void setStartSizeVar(float v) { m_fStartSizeVar = v; }
    float getEndSize() const { return m_fEndSize; }
    void setEndSize(float v) { m_fEndSize = v; }
    float getEndSizeVar() const { return m_fEndSizeVar; }
    void setEndSizeVar(float v) { m_fEndSizeVar = v; }
    const ccColor4F& getStartColor() const { return m_tStartColor; }
    void setStartColor(const ccColor4F& c) { m_tStartColor = c; }
    const ccColor4F& getStartColorVar() const { return m_tStartColorVar; }
    void setStartColorVar(const ccColor4F& c) { m_tStartColorVar = c; }
    const ccColor4F& getEndColor() const { return m_tEndColor; }
    void setEndColor(const ccColor4F& c) { m_tEndColor = c; }
    const ccColor4F& getEndColorVar() const { return m_tEndColorVar; }
    void setEndColorVar(const ccColor4F& c) { m_tEndColorVar = c; }
    float getStartSpin() const { return m_fStartSpin; }
    void setStartSpin(float v) { m_fStartSpin = v; }
    float getStartSpinVar() const { return m_fStartSpinVar; }
    void setStartSpinVar(float v) { m_fStartSpinVar = v; }
    float getEndSpin() const { return m_fEndSpin; }
    void setEndSpin(float v) { m_fEndSpin = v; }
    float getEndSpinVar() const { return m_fEndSpinVar; }
    void setEndSpinVar(float v) { m_fEndSpinVar = v; }
    float getEmissionRate() const { return m_fEmissionRate; }
    void setEmissionRate(float rate) { m_fEmissionRate = rate; }

    // Gravity mode.
    const CCPoint& getGravity() const { return modeA.gravity; }
    void setGravity(const CCPoint& g) { modeA.gravity = g; }
    float getSpeed() const { return modeA.speed; }
    void setSpeed(float v) { modeA.speed = v; }
    float getSpeedVar() const { return modeA.speedVar; }
    void setSpeedVar(float v) { modeA.speedVar = v; }
    float getTangentialAccel() const { return modeA.tangentialAccel; }
    void setTangentialAccel(float v) { modeA.tangentialAccel = v; }
    float getTangentialAccelVar() const { return modeA.tangentialAccelVar; }
    void setTangentialAccelVar(float v) { modeA.tangentialAccelVar = v; }
    float getRadialAccel() const { return modeA.radialAccel; }
    void setRadialAccel(float v) { modeA.radialAccel = v; }
    float getRadialAccelVar() const { return modeA.radialAccelVar; }
    void setRadialAccelVar(float v) { modeA.radialAccelVar = v; }
    bool getRotationIsDir() const { return modeA.rotationIsDir; }
    void setRotationIsDir(bool v) { modeA.rotationIsDir = v; }

    // Radius mode.
    float getStartRadius() const { return modeB.startRadius; }
    void setStartRadius(float v) { modeB.startRadius = v; }
    float getStartRadiusVar() const { return modeB.startRadiusVar; }
    void setStartRadiusVar(float v) { modeB.startRadiusVar = v; }
    float getEndRadius() const { return modeB.endRadius; }
    void setEndRadius(float v) { modeB.endRadius = v; }
    float getEndRadiusVar() const { return modeB.endRadiusVar; }
    void setEndRadiusVar(float v) { modeB.endRadiusVar = v; }
    float getRotatePerSecond() const { return modeB.rotatePerSecond; }
    void setRotatePerSecond(float v) { modeB.rotatePerSecond = v; }
    float getRotatePerSecondVar() const { return modeB.rotatePerSecondVar; }
    void setRotatePerSecondVar(float v) { modeB.rotatePerSecondVar = v; }

    // --- texture and blending ---
    CCTexture2D* getTexture() override { return m_pTexture; }
    void setTexture(CCTexture2D* texture) override;
    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }
    // True when the vertex colours are premultiplied by their alpha (premultiplied texture, blend ONE / 1-SRC_ALPHA).
    bool isOpacityModifyRGB() const { return m_bOpacityModifyRGB; }
    void setOpacityModifyRGB(bool value) { m_bOpacityModifyRGB = value; }

    // The random source, [-1, 1]; tests make emission deterministic with it.
    typedef float (*RandomMinus1To1)();
    static void setRandomSource(RandomMinus1To1 source);

protected:
    // Loads textureFileName through the texture cache, else decodes textureImageData; false when neither works.
    bool loadTextureFromDictionary(CCDictionary* dictionary, const char* dirname);
    void updateBlendFunc();

    std::vector<tCCParticle> m_particles;
    unsigned int m_uParticleCount;
    unsigned int m_uTotalParticles;
    float m_fEmitCounter;
    float m_fElapsed;
    bool m_bIsActive;
    bool m_bIsAutoRemoveOnFinish;
    CCNode* m_pReferenceNode;

    int m_nEmitterMode;
    ccPositionType m_ePositionType;
    float m_fDuration;
    CCPoint m_tSourcePosition;
    CCPoint m_tPosVar;
    float m_fLife, m_fLifeVar;
    float m_fAngle, m_fAngleVar;
    float m_fStartSize, m_fStartSizeVar, m_fEndSize, m_fEndSizeVar;
    ccColor4F m_tStartColor, m_tStartColorVar, m_tEndColor, m_tEndColorVar;
    float m_fStartSpin, m_fStartSpinVar, m_fEndSpin, m_fEndSpinVar;
    float m_fEmissionRate;

    struct {
        CCPoint gravity;
        float speed, speedVar;
        float tangentialAccel, tangentialAccelVar;
        float radialAccel, radialAccelVar;
        bool rotationIsDir;
    } modeA;
    struct {
        float startRadius, startRadiusVar;
        float endRadius, endRadiusVar;
        float rotatePerSecond, rotatePerSecondVar;
    } modeB;

    CCTexture2D* m_pTexture;
    ccBlendFunc m_tBlendFunc;
    bool m_bOpacityModifyRGB;
};

}  // namespace cocos2d
