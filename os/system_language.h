#pragma once

namespace os {

enum class SystemLanguage { English, German, Chinese, Other };

// The user's language from the locale variables, in POSIX precedence: the first non-empty of LC_ALL,
// LC_MESSAGES and LANG ("de_DE.UTF-8" is German). Unset, "C" and "POSIX" give Other.
SystemLanguage systemLanguage();

}  // namespace os
