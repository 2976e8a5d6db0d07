// SPDX-License-Identifier: GPL-3.0-or-later
#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <string>

#include "cli/cli.h"

namespace drovane::cli {

// Sets the character and message locale categories once per process, on first use; UserCharset
// runs this before nl_langinfo, whose CODESET answer depends on LC_CTYPE.
void UseUserLocale() {
    static const bool set = [] {
        std::setlocale(LC_CTYPE, "");
        std::setlocale(LC_MESSAGES, "");
        return true;
    }();
    (void)set;
}

const std::string& UserCharset() {
    static const std::string charset = [] {
        UseUserLocale();
        const char* codeset = ::nl_langinfo(CODESET);
        // UTF-8 and a null codeset give the same result.
        return std::string(codeset && std::strcmp(codeset, "UTF-8") != 0 ? codeset : "");
    }();
    return charset;
}

} // namespace drovane::cli
