/*
 * Two functions carry the preferences between a struct and the settings that UserSettings opens.
 * Saving writes a value for each member, even where the reader chose nothing, and loading reads an
 * empty family or a size of 0 back as that lack of choice. The two must agree on the keys and on
 * the words for the appearance.
 */
#include "Preferences.hpp"

#include "ViewerSettings.hpp"

namespace Brivex {

TPreferences LoadPreferences()
{
    const auto settings = UserSettings();
    TPreferences preferences;
    const auto family = [&](const char* key) { return settings->value(key).toString().left(200); };
    // Text that is no number, or a size outside 6 to 48, gives 0, the mark for no choice: "4"
    // gives 0, "48" stays 48.
    const auto size = [&](const char* key) {
        bool number = false;
        const double points = settings->value(key).toDouble(&number);
        return number && points >= MinFontSize && points <= MaxFontSize ? points : 0.0;
    };
    preferences.FontFamily = family(SettingKey::PageFontFamily);
    preferences.SerifFamily = family(SettingKey::PageSerifFamily);
    preferences.MonospaceFamily = family(SettingKey::PageMonospaceFamily);
    preferences.FontSize = size(SettingKey::PageFontSize);
    preferences.MinimumFontSize = size(SettingKey::PageMinimumFontSize);
    preferences.ReopenPages = StoredValue(*settings, SettingKey::ReopenPages, false);
    const QString appearance = settings->value(SettingKey::Appearance).toString();
    // A missing or unknown word falls to System.
    preferences.Appearance = appearance == "light"  ? TAppearance::Light
                             : appearance == "dark" ? TAppearance::Dark
                                                    : TAppearance::System;
    return preferences;
}

void SavePreferences(const TPreferences& preferences)
{
    const auto settings = UserSettings();
    settings->setValue(SettingKey::PageFontFamily, preferences.FontFamily);
    settings->setValue(SettingKey::PageFontSize, preferences.FontSize);
    settings->setValue(SettingKey::PageSerifFamily, preferences.SerifFamily);
    settings->setValue(SettingKey::PageMonospaceFamily, preferences.MonospaceFamily);
    settings->setValue(SettingKey::PageMinimumFontSize, preferences.MinimumFontSize);
    settings->setValue(SettingKey::ReopenPages, preferences.ReopenPages);
    constexpr const char* Names[] = {"system", "light", "dark"};  // as TAppearance
    // The enum's value is the index, so Dark, 2, writes "dark"; a new appearance needs a word in
    // this table and a case in LoadPreferences.
    settings->setValue(SettingKey::Appearance, Names[static_cast<int>(preferences.Appearance)]);
}

}  // namespace Brivex
