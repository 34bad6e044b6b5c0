/*
 * Opens the user's settings, as a new object on each call, and reads stored values strictly: one
 * that is not plainly of the wanted type gives nothing instead of a converted guess.
 */
#include "ViewerSettings.hpp"

#include <QRect>

namespace Brivex {

std::unique_ptr<QSettings> UserSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "Varnel", "Brivex");
}

// The settings file holds text: numbers and truth values come back as strings.
template <>
std::optional<int> Strictly<int>(const QVariant& value)
{
    bool ok = false;
    // Text must be a whole number, blanks around it aside: " 12 " gives 12, "12pt" nothing. For
    // other types ok stays false, so the 0 is not returned.
    const int number = value.typeId() == QMetaType::QString ? value.toString().trimmed().toInt(&ok)
                       : value.typeId() == QMetaType::Int   ? value.toInt(&ok)
                                                            : 0;
    return ok ? std::optional(number) : std::nullopt;
}

template <>
std::optional<bool> Strictly<bool>(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Numbers are not taken as truth values, nor is the text "1".
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = value.toString().trimmed();
    if (text.compare("true", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare("false", Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

template <>
std::optional<QRect> Strictly<QRect>(const QVariant& value)
{
    return value.typeId() == QMetaType::QRect ? std::optional(value.toRect()) : std::nullopt;
}

}  // namespace Brivex
