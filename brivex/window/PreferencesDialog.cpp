#include "PreferencesDialog.hpp"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Brivex {

TPreferencesDialog::TPreferencesDialog(const TPreferences& preferences, const QFont& pageFont, QWidget* parent)
    : QDialog(parent), FPageFont(pageFont)
{
    setWindowTitle(tr("Preferences"));
    auto* layout = new QVBoxLayout(this);

    auto* page = new QGroupBox(tr("Page"), this);
    auto* pageForm = new QFormLayout(page);
    FFamily = new QFontComboBox(page);
    FFamily->setAccessibleName(tr("Font"));
    FFamily->setAccessibleDescription(tr("The font the pages are shown in, where a page does not choose its own"));
    FSize = new QDoubleSpinBox(page);
    FSize->setRange(MinFontSize, MaxFontSize);
    FSize->setDecimals(1);
    FSize->setSingleStep(0.5);
    FSize->setSuffix(tr(" pt"));
    FSize->setAccessibleName(tr("Font size"));
    FSize->setAccessibleDescription(tr("In points, at the normal zoom"));
    // The fields inside them are what the keys reach.
    for (QLineEdit* field : {FFamily->lineEdit(), FSize->findChild<QLineEdit*>()})
        if (field)
            field->setAccessibleName(field == FFamily->lineEdit() ? FFamily->accessibleName()
                                                                  : FSize->accessibleName());
    pageForm->addRow(tr("&Font:"), FFamily);
    pageForm->addRow(tr("Font &size:"), FSize);

    auto* look = new QGroupBox(tr("Appearance"), this);
    auto* lookForm = new QFormLayout(look);
    FAppearance = new QComboBox(look);
    FAppearance->addItem(tr("Follow the system"));  // as TAppearance
    FAppearance->addItem(tr("Light"));
    FAppearance->addItem(tr("Dark"));
    FAppearance->setAccessibleName(tr("Appearance"));
    FAppearance->setAccessibleDescription(
        tr("Light or dark windows; in a dark appearance pages are recoloured to stay readable"));
    lookForm->addRow(tr("&Colours:"), FAppearance);
    // Only what the reader changes is kept, so that the rest follows the desktop.
    connect(FFamily, &QFontComboBox::currentFontChanged, this, [this] { FFamilyChosen = true; });
    connect(FSize, &QDoubleSpinBox::valueChanged, this, [this] { FSizeChosen = true; });

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The toolkit names the button without a mnemonic.
    QPushButton* restore = buttons->button(QDialogButtonBox::RestoreDefaults);
    restore->setText(tr("&Restore Defaults"));
    connect(restore, &QPushButton::clicked, this, [this] { Show(TPreferences{}); });
    layout->addWidget(page);
    layout->addWidget(look);
    layout->addStretch();
    layout->addWidget(buttons);
    Show(preferences);
}

void TPreferencesDialog::Show(const TPreferences& preferences)
{
    const QSignalBlocker quietFamily(FFamily);
    const QSignalBlocker quietSize(FSize);
    FFamilyChosen = !preferences.FontFamily.isEmpty();
    FSizeChosen = preferences.FontSize > 0;
    FFamily->setCurrentFont(preferences.FontFamily.isEmpty() ? FPageFont : QFont(preferences.FontFamily));
    FSize->setValue(preferences.FontSize > 0 ? preferences.FontSize : FPageFont.pointSizeF());
    FAppearance->setCurrentIndex(static_cast<int>(preferences.Appearance));
}

TPreferences TPreferencesDialog::Chosen() const
{
    TPreferences chosen;
    if (FFamilyChosen)
        chosen.FontFamily = FFamily->currentFont().family();
    if (FSizeChosen)
        chosen.FontSize = FSize->value();
    chosen.Appearance = static_cast<TAppearance>(FAppearance->currentIndex());
    return chosen;
}

}  // namespace Brivex
