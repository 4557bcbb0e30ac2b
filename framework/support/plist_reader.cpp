/*
 * Parses an XML property list into CCDictionary, CCArray and CCString trees.
 * plistDictionaryFromBytes limits the input size, parses it in memory with libxml2, rejects
 * declared entities, unwraps an optional plist element and passes the single dict inside to
 * readDict. readDict, readArray and readValue recurse with a depth counter; each returns a new
 * object or null, and Owned releases a half-built container when any child fails. The file entry
 * points read bytes through CCFileUtils, and only createWithContentsOfFile autoreleases its
 * result.
 */
#include "framework/support/plist_reader.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "framework/base/CCArray.h"
#include "framework/base/CCDictionary.h"
#include "framework/base/CCString.h"
#include "framework/platform/CCFileUtils.h"

namespace cocos2d {

namespace {

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct CtxtFree {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};
// Releases a framework object unless ownership was handed on.
struct ObjectRelease {
    // No null check is needed: unique_ptr never calls its deleter on null.
    void operator()(CCObject* object) const { object->release(); }
};
template <class T>
using Owned = std::unique_ptr<T, ObjectRelease>;

bool named(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && std::strcmp((const char*)node->name, name) == 0;
}

// The element's own text. Entity references fail the read: they never get expanded here.
bool textOf(const xmlNode* element, std::string& out)
{
    out.clear();
    for (const xmlNode* child = element->children; child; child = child->next) {
        switch (child->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            // Text split by comments is joined, so "a<!--x-->b" reads as "ab".
            if (child->content) out += (const char*)child->content;
            break;
        case XML_COMMENT_NODE:
        case XML_PI_NODE:
            break;
        default:
            // A nested element or an entity reference inside a scalar or key fails the whole read.
            return false;
        }
    }
    return true;
}

bool ignorable(const xmlNode* node)
{
    if (node->type == XML_COMMENT_NODE || node->type == XML_PI_NODE) return true;
    if (node->type != XML_TEXT_NODE) return false;
    // Text that is only whitespace between elements is skipped. Any other text is not ignorable,
    // so readValue rejects it as a non-element.
    for (const xmlChar* p = node->content; p && *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') return false;
    return true;
}

CCObject* readValue(const xmlNode* node, int depth);

CCDictionary* readDict(const xmlNode* element, int depth)
{
    Owned<CCDictionary> dict(new CCDictionary());
    std::string key;
    bool haveKey = false;
    for (const xmlNode* child = element->children; child; child = child->next) {
        if (ignorable(child)) continue;
        if (named(child, "key")) {
            // Two keys in a row, or a key holding markup, fail the dictionary.
            if (haveKey || !textOf(child, key)) return nullptr;
            haveKey = true;
            continue;
        }
        if (!haveKey) return nullptr;
        Owned<CCObject> value(readValue(child, depth + 1));
        if (!value) return nullptr;
        // Owned drops the count readValue gave once this iteration ends.
        dict->setObject(value.get(), key);
        haveKey = false;
    }
    // A last key with no value after it fails.
    if (haveKey) return nullptr;
    // release() hands the count of 1 to the caller without decrementing it.
    return dict.release();
}

CCArray* readArray(const xmlNode* element, int depth)
{
    Owned<CCArray> array(new CCArray());
    for (const xmlNode* child = element->children; child; child = child->next) {
        if (ignorable(child)) continue;
        Owned<CCObject> value(readValue(child, depth + 1));
        if (!value) return nullptr;
        array->addObject(value.get());
    }
    return array.release();
}

// A new object (count 1) or null.
CCObject* readValue(const xmlNode* node, int depth)
{
    // The root dict is read at depth 1, and each nesting adds 1, so an element at depth 33 fails
    // and the null travels up through every enclosing container.
    if (depth > kPlistMaxDepth || node->type != XML_ELEMENT_NODE) return nullptr;
    if (named(node, "dict")) return readDict(node, depth);
    if (named(node, "array")) return readArray(node, depth);
    if (named(node, "true")) return new CCString("1");
    if (named(node, "false")) return new CCString("0");
    if (named(node, "string") || named(node, "integer") || named(node, "real") || named(node, "date") ||
        named(node, "data")) {
        std::string text;
        if (!textOf(node, text)) return nullptr;
        return new CCString(text);
    }
    // An unknown element name fails the whole document, not just that value.
    return nullptr;
}

void initLibxml()
{
    static std::once_flag once;
    // call_once makes xmlInitParser run once even when the first calls come from several threads
    // at the same moment.
    std::call_once(once, [] { xmlInitParser(); });
}

}  // namespace

CCDictionary* plistDictionaryFromBytes(const unsigned char* data, size_t size)
{
    // The size cap also keeps the (int) cast below in range, since 8 MiB fits an int.
    if (!data || size == 0 || size > kPlistMaxBytes) return nullptr;
    initLibxml();
    std::unique_ptr<xmlParserCtxt, CtxtFree> ctxt(xmlNewParserCtxt());
    if (!ctxt) return nullptr;
    // No network, no entity substitution, no external DTD, no huge-document relaxation; errors stay quiet.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    std::unique_ptr<xmlDoc, DocFree> doc(
        xmlCtxtReadMemory(ctxt.get(), (const char*)data, (int)size, nullptr, nullptr, options));
    // A returned document is used only when the context also reports it well formed.
    if (!doc || !ctxt->wellFormed) return nullptr;
    // A property list has no use for entity declarations; refusing them keeps expansion tricks out entirely.
    if (doc->intSubset && (doc->intSubset->entities || doc->intSubset->pentities)) return nullptr;
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root) return nullptr;
    // A plist wrapper must hold exactly one non-ignorable child; a bare dict root is taken as it
    // is.
    if (named(root, "plist")) {
        const xmlNode* inner = root->children;
        while (inner && ignorable(inner)) inner = inner->next;
        if (!inner) return nullptr;
        for (const xmlNode* rest = inner->next; rest; rest = rest->next)
            if (!ignorable(rest)) return nullptr;
        root = inner;
    }
    if (!named(root, "dict")) return nullptr;
    return readDict(root, 1);
}

CCDictionary* plistDictionaryFromFile(const char* path)
{
    if (!path || !*path) return nullptr;
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> bytes(CCFileUtils::sharedFileUtils()->getFileData(path, "rb", &size));
    if (!bytes) return nullptr;
    return plistDictionaryFromBytes(bytes.get(), size);
}

CCDictionary* CCDictionary::createWithContentsOfFileThreadSafe(const char* path)
{
    // The caller owns the result with count 1 and must release it.
    return plistDictionaryFromFile(path);
}

CCDictionary* CCDictionary::createWithContentsOfFile(const char* path)
{
    CCDictionary* dict = plistDictionaryFromFile(path);
    // Null passes through untouched.
    if (dict) dict->autorelease();
    return dict;
}

}  // namespace cocos2d
