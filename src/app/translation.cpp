// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/translation.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

// gettext's count of catalogue changes: raised when the language changes while the program runs,
// so that translations already looked up are looked up again (as gettext's manual says).
extern "C" int _nl_msg_cat_cntr;

namespace {

bool isCLocale(const char* name)
{
    return name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

} // namespace

std::string messageCatalogue(const std::string& letterLanguage)
{
    if (letterLanguage.empty() || letterLanguage.starts_with("en"))
        return {};
    if (letterLanguage == "pt-br")
        return "pt_BR";
    if (letterLanguage == "pt-pt")
        return "pt";
    return letterLanguage;
}

void useMessageLanguage(const std::string& letterLanguage, const std::string& localeFolder)
{
    // gettext takes the catalogue from LANGUAGE, unless the messages' locale is C or POSIX. Where
    // the player's locale is not generated (or is C), the messages take C.UTF-8, which glibc always
    // has and which counts as a locale of its own here.
    const char* messages = std::setlocale(LC_MESSAGES, "");
    if (isCLocale(messages))
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    // "C" in LANGUAGE means the texts as written: English, also where the locale says otherwise.
    const std::string catalogue = messageCatalogue(letterLanguage);
    setenv("LANGUAGE", catalogue.empty() ? "C" : catalogue.c_str(), 1);
    if (!localeFolder.empty())
        bindtextdomain(kTranslationDomain, localeFolder.c_str());
    // UTF-8 whatever the character type locale is, which stays C. The C library's own messages
    // (strerror's, inside some of ours) too: in C it would turn their letters outside ASCII into '?'.
    bind_textdomain_codeset(kTranslationDomain, "UTF-8");
    bind_textdomain_codeset("libc", "UTF-8");
    ++_nl_msg_cat_cntr;
}

std::string localeFolder(const std::string& programPath)
{
    if (programPath.empty())
        return {};
    return (std::filesystem::path(programPath).parent_path() / HENNIX_LOCALE_FROM_PROGRAM).lexically_normal().string();
}
