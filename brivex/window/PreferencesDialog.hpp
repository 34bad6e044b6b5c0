// The preferences dialog: the page's fonts (a family for each kind, the size,
// the smallest size) and the viewer's appearance. OK keeps and applies them;
// Cancel leaves them as they were.
#pragma once

#include "Preferences.hpp"

#include <QDialog>

class QCheckBox;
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
    QFontComboBox* SerifFamily() const { return FSerif; }
    QFontComboBox* MonospaceFamily() const { return FMonospace; }
    QDoubleSpinBox* FontSize() const { return FSize; }
    QDoubleSpinBox* MinimumFontSize() const { return FMinimum; }
    QComboBox* Appearance() const { return FAppearance; }
    QCheckBox* ReopenPages() const { return FReopen; }

private:
    void Show(const TPreferences& preferences);

    QFont FPageFont;
    bool FFamilyChosen = false;
    bool FSerifChosen = false;
    bool FMonospaceChosen = false;
    bool FSizeChosen = false;
    QFontComboBox* FFamily;
    QFontComboBox* FSerif;
    QFontComboBox* FMonospace;
    QDoubleSpinBox* FSize;
    QDoubleSpinBox* FMinimum;
    QComboBox* FAppearance;
    QCheckBox* FReopen;
};

}  // namespace Brivex
