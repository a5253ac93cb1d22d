// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/letter_language.h"

#include <algorithm>

#include "base/ascii.h"

namespace {

constexpr std::string_view kEnglish = "en-us";

bool isLetters(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return (c >= 'a' && c <= 'z'); });
}

bool have(std::string_view code)
{
    const auto& all = letterLanguages();
    return std::find(all.begin(), all.end(), code) != all.end();
}

// The locale names C and POSIX (with any codeset, such as C.UTF-8) choose no language.
bool isPlainLocale(std::string_view name)
{
    const std::string_view base = name.substr(0, name.find_first_of(".@"));
    return base == "C" || base == "POSIX";
}

} // namespace

const std::vector<std::string>& letterLanguages()
{
    static const std::vector<std::string> codes = {"cs", "da", "de", "en-gb", "en-us", "es", "fi", "fr",
                                                   "it", "nb", "nl", "pl", "pt-br", "pt-pt", "sv", "tr"};
    return codes;
}

std::optional<std::string> letterLanguageCode(std::string_view name)
{
    // language[_region][.codeset][@modifier], or language-region as in our own codes.
    name = name.substr(0, name.find_first_of(".@"));
    const size_t separator = name.find_first_of("_-");
    const std::string language = ascii::lowerCased(name.substr(0, separator));
    const std::string region = separator == std::string_view::npos ? "" : ascii::lowerCased(name.substr(separator + 1));
    if (!isLetters(language) || (separator != std::string_view::npos && region.empty()))
        return std::nullopt;
    if (language == "en")
        return region.empty() || region == "us" || region == "ph" ? "en-us" : "en-gb";
    if (language == "pt")
        return region == "br" ? "pt-br" : "pt-pt";
    if (language == "nb" || language == "nn" || language == "no")
        return "nb";
    if (have(language))
        return language;
    return std::nullopt;
}

std::string letterLanguageFromLocale(const Environment& environment)
{
    auto variable = [&environment](const char* name) -> std::string_view {
        const char* value = environment(name);
        return value == nullptr ? "" : value;
    };
    std::vector<std::string_view> names;
    const std::string_view lcAll = variable("LC_ALL"), lcMessages = variable("LC_MESSAGES"), lang = variable("LANG");
    const std::string_view messages = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
    if (!messages.empty() && !isPlainLocale(messages)) {
        std::string_view list = variable("LANGUAGE");
        while (!list.empty()) {
            const size_t colon = list.find(':');
            names.push_back(list.substr(0, colon));
            list = colon == std::string_view::npos ? "" : list.substr(colon + 1);
        }
    }
    for (std::string_view name : {lcAll, lcMessages, lang})
        names.push_back(name);
    for (std::string_view name : names)
        if (auto code = letterLanguageCode(name))
            return *code;
    return std::string(kEnglish);
}

std::vector<std::string> letterSoundNames(const media::MediaPlace& place, const std::string& language, char letter)
{
    const std::string file = std::string(1, letter) + ".wav";
    if (place.kind != media::MediaPlace::Kind::Data)
        return {file};
    std::vector<std::string> codes;
    if (have(language))
        codes.push_back(language);
    const std::string_view base = std::string_view(language).substr(0, language.find('-'));
    for (const std::string& code : letterLanguages())
        if (code != language && code.rfind(base, 0) == 0 && code.size() > base.size() && code[base.size()] == '-')
            codes.push_back(code);
    if (std::find(codes.begin(), codes.end(), kEnglish) == codes.end())
        codes.emplace_back(kEnglish);
    std::vector<std::string> names;
    for (const std::string& code : codes)
        names.push_back("letters/" + code + "/" + file);
    return names;
}
