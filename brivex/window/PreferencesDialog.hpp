// The preferences dialog: the page's fonts (a family for each kind, the size,
// the smallest size) and the viewer's appearance on one page, the
// documentation set on another. OK keeps and applies them; Cancel leaves them
// as they were.
#pragma once

#include "Preferences.hpp"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace Brivex {

class TPreferencesDialog : public QDialog {
    Q_OBJECT

public:
    // `pageFont` is the font a page has without preferences; `set`, the
    // documentation set's files as kept now.
    TPreferencesDialog(const TPreferences& preferences, const QFont& pageFont, QWidget* parent,
                       const QStringList& set = {});

    TPreferences Chosen() const;
    // The set's files as the reader left them in the dialog.
    QStringList ChosenSet() const;
    // What Add does with the files the reader picked: those that open as
    // help files join the list, the others are named beside it.
    void AddToSet(const QStringList& files);

    QFontComboBox* FontFamily() const { return FFamily; }
    QFontComboBox* SerifFamily() const { return FSerif; }
    QFontComboBox* MonospaceFamily() const { return FMonospace; }
    QDoubleSpinBox* FontSize() const { return FSize; }
    QDoubleSpinBox* MinimumFontSize() const { return FMinimum; }
    QComboBox* Appearance() const { return FAppearance; }
    QTabWidget* Pages() const { return FPages; }
    QListWidget* SetList() const { return FSetList; }
    QPushButton* RemoveFromSet() const { return FRemove; }
    QLabel* SetNotice() const { return FSetNotice; }
    QCheckBox* ReopenPages() const { return FReopen; }

private:
    void Show(const TPreferences& preferences);
    QWidget* DocumentationPage(const QStringList& set);
    void AddSetItem(const QString& file, const QString& title);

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
    QTabWidget* FPages;
    QListWidget* FSetList = nullptr;
    QPushButton* FRemove = nullptr;
    QLabel* FSetNotice = nullptr;
    QCheckBox* FReopen;
};

}  // namespace Brivex
