// Locale-aware, case-insensitive comparison through ICU's collator.
#include "System.SysUtils.hpp"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace System::SysUtils {

namespace {

// The user's collation locale as the C library would choose it, in ICU's
// spelling; the empty string selects the root collation.
std::string UserCollationLocale()
{
    std::string_view name;
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value) {
            name = value;
            break;
        }
    }
    name = name.substr(0, name.find_first_of(".@"));
    // ICU maps C and POSIX to en_US_POSIX, whose collation keeps "A" and "a"
    // apart at any strength; the root collation is the neutral order meant there.
    if (name == "C" || name == "POSIX")
        return {};
    return std::string(name);
}

std::unique_ptr<icu::Collator> MakeCollator()
{
    UErrorCode status = U_ZERO_ERROR;
    const std::string locale = UserCollationLocale();
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(locale.empty() ? icu::Locale::getRoot() : icu::Locale(locale.c_str()), status));
    if (U_FAILURE(status) || !collator) {
        status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (U_FAILURE(status) || !collator)
        throw Exception(u"Unable to create the collator for locale \"" + Utf16(locale) + u"\"");
    // Secondary strength: letter case is ignored, accents are not.
    collator->setStrength(icu::Collator::SECONDARY);
    return collator;
}

}  // namespace

int AnsiCompareText(const String& a, const String& b)
{
    // Never destroyed: lists are still compared during static destruction.
    static const icu::Collator* const collator = MakeCollator().release();
    UErrorCode status = U_ZERO_ERROR;
    const auto result = collator->compare(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                          static_cast<int32_t>(b.size()), status);
    return static_cast<int>(result);
}

}  // namespace System::SysUtils
