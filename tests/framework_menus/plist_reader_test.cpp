// The property-list reader: the value model, and what it does with broken or hostile documents.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/base/CCArray.h"
#include "framework/base/CCDictionary.h"
#include "framework/base/CCString.h"
#include "framework/platform/CCFileUtils.h"
#include "framework/support/plist_base64.h"
#include "framework/support/plist_reader.h"

using namespace cocos2d;

namespace {

// Prepended by plist() so test documents carry the usual XML declaration and doctype; this doctype
// declares no entities, unlike the hostile cases further down.
const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

// Owns what the reader returns.
struct Parsed {
    // Passes the string's bytes with an explicit length, so the text needs no terminating NUL; a
    // null dict is how the reader signals a refused document.
    explicit Parsed(const std::string& text)
        : dict(plistDictionaryFromBytes((const unsigned char*)text.data(), text.size()))
    {
    }
    // Drops the single reference the tests expect the reader to hand over; CC_SAFE_RELEASE does
    // nothing on null, so a refused document needs no special case here.
    ~Parsed() { CC_SAFE_RELEASE(dict); }
    CCDictionary* dict;
};

// Wraps one root value in the header and a plist element; callers normally pass exactly one value,
// and the two-roots case relies on passing two.
std::string plist(const std::string& body) { return std::string(kHeader) + "<plist version=\"1.0\">" + body + "</plist>"; }

// Builds depth dicts, each holding the next under key k, with a string at the bottom: nested(2)
// gives <dict><key>k</key><dict><key>k</key><string>x</string></dict></dict> inside the wrapper.
std::string nested(int depth)
{
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<dict><key>k</key>";
        // Prepending keeps the closing tags in the reverse order of the opening ones.
        close = "</dict>" + close;
    }
    return plist(open + "<string>x</string>" + close);
}

}  // namespace

TEST(PlistReader, ReadsEveryValueKindAsStringsAndContainers)
{
    // Every scalar kind comes back as a string object: the integer as 200, the comma-decimal real
    // as 90.5, true as 1 and false as 0. The entity is decoded, the comment node is skipped, and
    // an empty string element reads as empty.
    Parsed p(plist("<dict>"
                   "<key>maxParticles</key><integer>200</integer>"
                   "<key>angle</key><real>90,5</real>"
                   "<key>name</key><string>fire &amp; smoke</string>"
                   "<key>on</key><true/><key>off</key><false/>"
                   "<key>list</key><array><string>a</string><dict><key>x</key><real>1.5</real></dict></array>"
                   "<!-- a comment --><key>empty</key><string/>"
                   "</dict>"));
    ASSERT_NE(p.dict, nullptr);
    EXPECT_EQ(1u, p.dict->retainCount()) << "owned by the caller, not autoreleased";
    EXPECT_EQ(200, p.dict->valueForKey("maxParticles")->intValue());
    EXPECT_FLOAT_EQ(90.5f, p.dict->valueForKey("angle")->floatValue()) << "decimal comma";
    EXPECT_STREQ("fire & smoke", p.dict->valueForKey("name")->getCString());
    EXPECT_STREQ("1", p.dict->valueForKey("on")->getCString());
    EXPECT_STREQ("0", p.dict->valueForKey("off")->getCString());
    EXPECT_STREQ("", p.dict->valueForKey("empty")->getCString());
    // A missing key also reads as an empty string, which the test relies on by calling getCString
    // on the result directly.
    EXPECT_STREQ("", p.dict->valueForKey("missing")->getCString());

    // Arrays and dicts stay containers rather than strings; dynamic_cast checks the actual type
    // before it is used.
    CCArray* list = dynamic_cast<CCArray*>(p.dict->objectForKey("list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(2u, list->count());
    EXPECT_STREQ("a", static_cast<CCString*>(list->objectAtIndex(0))->getCString());
    CCDictionary* inner = dynamic_cast<CCDictionary*>(list->objectAtIndex(1));
    ASSERT_NE(inner, nullptr);
    EXPECT_FLOAT_EQ(1.5f, inner->valueForKey("x")->floatValue());
}

TEST(PlistReader, AcceptsABareRootDict)
{
    // No header and no plist wrapper: a bare dict as the root is still accepted.
    Parsed p("<dict><key>a</key><string>b</string></dict>");
    ASSERT_NE(p.dict, nullptr);
    EXPECT_STREQ("b", p.dict->valueForKey("a")->getCString());
}

// Every case must make the reader return null rather than a partial dictionary; an array root is
// refused because only a dictionary is returned. In the first entity case, seven levels that each
// repeat the one before ten times would expand to ten million copies of a ten-character string.
// The second case refers to a file on disk, and both must be refused outright.
TEST(PlistReader, RefusesMalformedAndHostileDocuments)
{
    const std::string billionLaughs =
        "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
        "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">]>"
        "<plist><dict><key>k</key><string>&g;</string></dict></plist>";
    const std::string externalEntity =
        "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<plist><dict><key>k</key><string>&x;</string></dict></plist>";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not xml", "particles, please"},
        {"truncated", plist("<dict><key>a</key><string>b</string>").substr(0, 150)},
        {"root is an array", plist("<array><string>a</string></array>")},
        {"two roots in plist", plist("<dict></dict><dict></dict>")},
        {"key without value", plist("<dict><key>a</key></dict>")},
        {"value without key", plist("<dict><string>a</string></dict>")},
        {"two keys in a row", plist("<dict><key>a</key><key>b</key><string>c</string></dict>")},
        {"unknown element", plist("<dict><key>a</key><blob>c</blob></dict>")},
        {"element inside a string", plist("<dict><key>a</key><string>c<b/></string></dict>")},
        {"billion laughs", billionLaughs},
        {"external entity", externalEntity},
        {"nesting too deep", nested(kPlistMaxDepth + 1)},
        {"nesting far too deep", nested(5000)},
    };
    for (const auto& c : cases) {
        Parsed p(c.text);
        EXPECT_EQ(p.dict, nullptr) << c.what;
    }
    Parsed deepButAllowed(nested(kPlistMaxDepth - 1));
    EXPECT_NE(deepButAllowed.dict, nullptr);
}

TEST(PlistReader, RefusesDocumentsAboveTheSizeCapWithoutParsing)
{
    // The string body alone is kPlistMaxBytes long, so with the wrapper around it the whole
    // document is over the cap whatever the reader would make of its content.
    std::string huge = plist("<dict><key>a</key><string>");
    huge.append(kPlistMaxBytes, 'x');
    huge += "</string></dict></plist>";
    Parsed p(huge);
    EXPECT_EQ(p.dict, nullptr);
}

TEST(PlistReader, ReadsFilesThroughTheFileUtilities)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("plist-reader-" + std::to_string(::getpid()) + ".plist");
    {
        std::ofstream out(path);
        out << plist("<dict><key>duration</key><real>0.5</real></dict>");
    }
    // The thread-safe loader must likewise return a dictionary the caller owns, with retain count
    // 1, and it is released by hand below.
    CCDictionary* owned = CCDictionary::createWithContentsOfFileThreadSafe(path.c_str());
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(1u, owned->retainCount());
    EXPECT_FLOAT_EQ(0.5f, owned->valueForKey("duration")->floatValue());
    owned->release();
    std::filesystem::remove(path);

    // With the file gone the load must fail; the popup notice is turned off for that call only and
    // switched back on afterwards for later tests.
    CCFileUtils::sharedFileUtils()->setPopupNotify(false);
    EXPECT_EQ(nullptr, CCDictionary::createWithContentsOfFileThreadSafe(path.c_str()));
    CCFileUtils::sharedFileUtils()->setPopupNotify(true);
}

TEST(PlistBase64, DecodesAndRefusesBadText)
{
    // Each case decodes under a 1024-byte cap. Empty text gives no bytes, padding and its absence
    // are both accepted, and whitespace anywhere is skipped. A character outside the alphabet, a
    // single leftover character and data after padding are refused.
    const struct {
        const char* text;
        const char* decoded;  // null: refused
    } cases[] = {
        {"", ""},
        {"TWFu", "Man"},
        {"TWE=", "Ma"},
        {"TQ==", "M"},
        {"TQ", "M"},
        {" TW\nFu\t", "Man"},
        {"TWFu!", nullptr},
        {"T", nullptr},
        {"TQ==TWFu", nullptr},
    };
    for (const auto& c : cases) {
        auto out = plistDecodeBase64(c.text, 1024);
        if (!c.decoded) {
            EXPECT_FALSE(out.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(out.has_value()) << c.text;
        EXPECT_EQ(std::string(c.decoded), std::string(out->begin(), out->end())) << c.text;
    }
    // Eight characters decode to six bytes, one over the cap of five, so the whole decode is
    // refused rather than cut short.
    EXPECT_FALSE(plistDecodeBase64("TWFuTWFu", 5).has_value()) << "over the cap";
}
