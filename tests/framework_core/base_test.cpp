/*
 * Checks the framework's base types: CCString number and bool parsing, reference counting through
 * retain, release and the autorelease pool, container retain rules and iteration, and rectangle
 * and affine transform geometry. The pool manager is a shared singleton, so tests that make
 * autoreleased objects drain it with pop at the end, which keeps those objects from reaching later
 * tests. Probe counts its destructions in an int owned by the caller, which is how the lifetime
 * tests see exactly when an object is freed.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "framework/cocos2d.h"

USING_NS_CC;

namespace {

struct FloatCase {
    const char* text;
    float expected;
};

TEST(CCStringNumbers, FloatValueReadsTheFirstCommaAsDecimalPoint)
{
    // The first comma is read as a decimal point and anything after it stops the number. So
    // "1,5,7" gives 1.5, "2,5e1" gives 2.5e1 = 25, and leading spaces are skipped. Empty or
    // non-numeric text gives 0.
    const FloatCase cases[] = {
        {"", 0.0f},       {"0,5", 0.5f},    {"0.5", 0.5f},      {"-1,25", -1.25f}, {"3", 3.0f},
        {"1,5,7", 1.5f},  {"2,5e1", 25.0f}, {"  4,75", 4.75f}, {"abc", 0.0f},     {",5", 0.5f},
        {"1.5,2", 1.5f},  // the comma becomes a second point, which ends the number
    };
    for (const FloatCase& c : cases) {
        CCString s(c.text);
        EXPECT_FLOAT_EQ(c.expected, s.floatValue()) << '"' << c.text << '"';
    }
}

TEST(CCStringNumbers, ParsingIgnoresTheProcessLocale)
{
    // The name is copied into a string because a later setlocale call may overwrite the buffer it
    // points to.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    bool switched = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            switched = true;
            break;
        }
    }
    CCString point("0.5"), comma("0,5");
    EXPECT_FLOAT_EQ(0.5f, point.floatValue());
    EXPECT_FLOAT_EQ(0.5f, comma.floatValue());
    EXPECT_DOUBLE_EQ(0.5, point.doubleValue());
    CCString* formatted = CCString::createWithFormat("%.2f", 1.5);
    EXPECT_STREQ("1.50", formatted->getCString());
    // The locale is restored before the skip, so the process is left as it was found even when no
    // comma locale exists.
    std::setlocale(LC_NUMERIC, saved.c_str());
    // Releases the autoreleased string made by createWithFormat.
    CCPoolManager::sharedPoolManager()->pop();
    if (!switched) GTEST_SKIP() << "no comma locale installed; parsed in the C locale only";
}

TEST(CCStringNumbers, BoolAndIntValues)
{
    // Only empty text, "0" and "false" read as false; any other text, even "no" or "00", reads as
    // true.
    const std::pair<const char*, bool> bools[] = {{"", false}, {"0", false}, {"false", false}, {"1", true},
                                                  {"true", true}, {"no", true}, {"00", true}};
    for (const auto& [text, expected] : bools) EXPECT_EQ(expected, CCString(text).boolValue()) << text;
    EXPECT_EQ(-42, CCString("-42abc").intValue());
    EXPECT_EQ(0, CCString("").intValue());
}

class Probe : public CCObject {
public:
    explicit Probe(int* destroyed) : m_destroyed(destroyed) {}
    ~Probe() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

// Counts: new gives 1, and autorelease adds a pending release without changing it. addObject makes
// 2 and removeObject makes 1, then pop performs the pending release and frees the object.
TEST(CCObjectLifetime, AutoreleasedObjectLivesUntilThePoolDrains)
{
    int destroyed = 0;
    Probe* probe = new Probe(&destroyed);
    probe->autorelease();
    CCArray* holder = new CCArray();
    holder->addObject(probe);
    holder->removeObject(probe);  // the array's reference is gone; the pending one remains
    EXPECT_EQ(0, destroyed);
    EXPECT_EQ(1u, probe->retainCount());
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(1, destroyed);
    holder->release();
}

// The test expects the pool to forget an object that was deleted directly, so the later pop
// neither frees it a second time nor crashes. The destruction count ends at 2.
TEST(CCObjectLifetime, DeletingAFreshObjectIsLegal)
{
    int destroyed = 0;
    delete new Probe(&destroyed);
    EXPECT_EQ(1, destroyed);
    // Even one that was autoreleased: the pool forgets it.
    Probe* pending = new Probe(&destroyed);
    pending->autorelease();
    delete pending;
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(2, destroyed);
}

// Counts: new gives 1, the two array inserts make 3, setting the same dictionary key twice makes
// 4, and adding to the set twice makes 5. Releasing probe, array and dict leaves 1, held by the
// set, whose release frees it.
TEST(CCContainers, ContainersRetainTheirElements)
{
    int destroyed = 0;
    Probe* probe = new Probe(&destroyed);
    CCArray* array = new CCArray();
    CCDictionary* dict = new CCDictionary();
    CCSet* set = new CCSet();
    array->addObject(probe);
    array->insertObject(probe, 0);
    dict->setObject(probe, "key");
    dict->setObject(probe, "key");  // replacing with itself keeps it alive
    set->addObject(probe);
    set->addObject(probe);  // already present: no second reference
    EXPECT_EQ(5u, probe->retainCount());
    probe->release();
    array->release();
    dict->release();
    EXPECT_EQ(0, destroyed);
    set->release();
    EXPECT_EQ(1, destroyed);
}

// A missing key reads as an empty string and a non-string value as 0, while objectForKey gives
// null for a missing key; "0,25" reads as 0.25 under the comma rule.
TEST(CCContainers, MissingDictionaryValuesReadAsZero)
{
    CCDictionary* dict = CCDictionary::create();
    dict->setObject(CCString::create("0,25"), "speed");
    dict->setObject(CCArray::create(), "list");
    EXPECT_FLOAT_EQ(0.25f, dict->valueForKey("speed")->floatValue());
    EXPECT_STREQ("", dict->valueForKey("absent")->getCString());
    EXPECT_EQ(0, dict->valueForKey("list")->intValue());
    EXPECT_EQ(nullptr, dict->objectForKey("absent"));
    CCPoolManager::sharedPoolManager()->pop();
}

// Removing the element with value 1 slides value 2 into its slot, so the loop visits 0, 1 and 3.
// On a null array the body never runs.
TEST(CCContainers, ForeachToleratesRemovingTheCurrentElement)
{
    CCArray* array = CCArray::create();
    for (int i = 0; i < 4; ++i) array->addObject(CCInteger::create(i));
    CCObject* object = nullptr;
    int visited = 0;
    CCARRAY_FOREACH(array, object)
    {
        ++visited;
        if (static_cast<CCInteger*>(object)->getValue() == 1) array->removeObject(object);
    }
    EXPECT_EQ(3, visited);  // one element slid into the removed slot
    EXPECT_EQ(3u, array->count());
    CCArray* none = nullptr;
    CCARRAY_FOREACH(none, object) FAIL();
    CCPoolManager::sharedPoolManager()->pop();
}

TEST(Geometry, RectContainsItsEdges)
{
    // The rectangle spans x 10 to 40 and y 20 to 60, with both edges included. NaN fails every
    // comparison, so it is outside.
    const CCRect rect(10, 20, 30, 40);
    EXPECT_TRUE(rect.containsPoint(ccp(10, 20)));
    EXPECT_TRUE(rect.containsPoint(ccp(40, 60)));
    EXPECT_FALSE(rect.containsPoint(ccp(40.01f, 60)));
    EXPECT_FALSE(rect.containsPoint(ccp(std::nanf(""), 30)));
}

TEST(Geometry, TransformInverseRoundTripsAndSingularNeverHits)
{
    CCAffineTransform t = CCAffineTransformIdentity;
    t = CCAffineTransformTranslate(t, 100, 50);
    t = CCAffineTransformRotate(t, 0.7f);
    t = CCAffineTransformScale(t, 2, 0.5f);
    const CCPoint p(13, -7);
    const CCPoint back = CCPointApplyAffineTransform(CCPointApplyAffineTransform(p, t), CCAffineTransformInvert(t));
    EXPECT_NEAR(p.x, back.x, 1e-4);
    EXPECT_NEAR(p.y, back.y, 1e-4);

    // A zero scale has no inverse; the test only requires that the origin mapped through its
    // inversion lands outside a box of ±1e9.
    const CCAffineTransform flat = CCAffineTransformScale(CCAffineTransformIdentity, 0, 0);
    const CCPoint lost = CCPointApplyAffineTransform(ccp(0, 0), CCAffineTransformInvert(flat));
    EXPECT_FALSE(CCRect(-1e9f, -1e9f, 2e9f, 2e9f).containsPoint(lost));
}

}  // namespace
