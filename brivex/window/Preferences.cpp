/*
 * Reads and writes the preferences as three separate settings, checking them on the way in, since
 * the stored text may hold anything.
 */
#include "Preferences.hpp"

#include "ViewerSettings.hpp"

namespace Brivex {

TPreferences LoadPreferences()
{
    const auto settings = UserSettings();
    TPreferences preferences;
    preferences.FontFamily = settings->value(SettingKey::PageFontFamily).toString().left(200);
    bool number = false;
    const double size = settings->value(SettingKey::PageFontSize).toDouble(&number);
    // The stored 0 that stands for the desktop's size fails this test too, and leaves the default,
    // which is also 0.
    if (number && size >= MinFontSize && size <= MaxFontSize)
        preferences.FontSize = size;
    const QString appearance = settings->value(SettingKey::Appearance).toString();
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
    // The order must follow the enum, whose value is the index; "system" is read back through the
    // fallback in LoadPreferences.
    constexpr const char* Names[] = {"system", "light", "dark"};  // as TAppearance
    settings->setValue(SettingKey::Appearance, Names[static_cast<int>(preferences.Appearance)]);
}

}  // namespace Brivex
