#pragma once
// Reads XML property lists (the particle descriptions) into framework containers.
//
// Elements understood: dict, key, string, integer, real, true, false, array (date and data read as strings).
// Every scalar becomes a CCString (true "1", false "0"); dict and array become CCDictionary and CCArray.
// The input is untrusted: the parser never touches the network, never expands entities, and gives up on
// documents above kPlistMaxBytes or nested deeper than kPlistMaxDepth.

#include <cstddef>

namespace cocos2d {

class CCDictionary;

inline constexpr size_t kPlistMaxBytes = 8u << 20;
inline constexpr int kPlistMaxDepth = 32;

// The root dictionary, owned by the caller (reference count 1, not autoreleased); null when the bytes are not a
// well-formed property list whose root is a dict. Safe to call from any thread.
CCDictionary* plistDictionaryFromBytes(const unsigned char* data, size_t size);

// Reads the file through CCFileUtils::getFileData and parses it as above; owned by the caller, or null.
CCDictionary* plistDictionaryFromFile(const char* path);

}  // namespace cocos2d
