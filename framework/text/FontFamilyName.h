#pragma once
// The family name a TrueType file declares (its "name" table, name id 1).

#include <cstddef>
#include <string>

namespace cocos2d {

// UTF-8 family name, or empty when data (size bytes) is not a TrueType 1.0 file or declares none. Every read is
// checked against size. A Windows Unicode record (UTF-16BE) is preferred and converted, then a Unicode-platform
// record, then a Macintosh one taken byte for byte.
std::string getFontFamilyName(const unsigned char* data, size_t size);

}  // namespace cocos2d
