// The preferences dialog: the page's font family and size, and the viewer's
// appearance. OK keeps and applies them; Cancel leaves them as they were.
#pragma once

#include "Preferences.hpp"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;

namespace Brivex {

class TPreferencesDialog : public QDialog {
    Q_OBJECT

public:
    // `pageFont` is the font a page has without preferences.
    TPreferencesDialog(const TPreferences& preferences, const QFont& pageFont, QWidget* parent);

    TPreferences Chosen() const;

    QFontComboBox* FontFamily() const { return FFamily; }
    QDoubleSpinBox* FontSize() const { return FSize; }
    QComboBox* Appearance() const { return FAppearance; }

private:
    void Show(const TPreferences& preferences);

    QFont FPageFont;
    bool FFamilyChosen = false;
    bool FSizeChosen = false;
    QFontComboBox* FFamily;
    QDoubleSpinBox* FSize;
    QComboBox* FAppearance;
};

}  // namespace Brivex
