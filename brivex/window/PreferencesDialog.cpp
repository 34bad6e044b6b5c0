/*
 * Builds a dialog of two tabs and turns what stands in its widgets back into values; it writes no
 * settings itself. The constructor makes the widgets and their connections, then Show fills them
 * from a TPreferences, and Chosen reads them out again. The three families and the size each have
 * a flag beside the widget, since the widget shows a value even where none was chosen: the flag
 * tells whether the reader chose it. The documentation tab keeps its files in the list's items,
 * which AddToSet adds to and ChosenSet collects.
 */
#include "PreferencesDialog.hpp"

#include "DocumentationSet.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Brivex {

// The order matters: FPages must exist before DocumentationPage, which makes its widget a child of
// it, and Show comes last, since it fills the widgets made above.
TPreferencesDialog::TPreferencesDialog(const TPreferences& preferences, const QFont& pageFont, QWidget* parent,
                                       const QStringList& set)
    : QDialog(parent), FPageFont(pageFont)
{
    setWindowTitle(tr("Preferences"));
    auto* layout = new QVBoxLayout(this);
    FPages = new QTabWidget(this);
    FPages->setAccessibleName(tr("Preferences pages"));
    auto* reading = new QWidget(FPages);
    auto* readingLayout = new QVBoxLayout(reading);

    auto* page = new QGroupBox(tr("Page"), reading);
    auto* pageForm = new QFormLayout(page);
    // `chosen` is the address of one of the dialog's own flags, so that one lambda serves the
    // three boxes. A change of font raises the flag, and only Show lowers it.
    const auto family = [page](const QString& name, const QString& description, bool* chosen) {
        auto* box = new QFontComboBox(page);
        box->setAccessibleName(name);
        box->setAccessibleDescription(description);
        // The field inside it is what the keys reach.
        box->lineEdit()->setAccessibleName(name);
        QObject::connect(box, &QFontComboBox::currentFontChanged, page, [chosen] { *chosen = true; });
        return box;
    };
    FFamily = family(tr("Sans-serif font"), tr("The font the pages are shown in, where a page does not choose its own"),
                     &FFamilyChosen);
    FSerif = family(tr("Serif font"), tr("Shown wherever a page asks for a serif font"), &FSerifChosen);
    FMonospace = family(tr("Monospace font"), tr("Shown wherever a page asks for a monospace font, as for code"),
                        &FMonospaceChosen);
    // A new filter may move the box to another font and so raise FMonospaceChosen; Show, at the
    // end of the constructor, sets the flag afresh.
    FMonospace->setFontFilters(QFontComboBox::MonospacedFonts);
    const auto size = [page](const QString& name, const QString& description) {
        auto* box = new QDoubleSpinBox(page);
        box->setAccessibleName(name);
        box->setAccessibleDescription(description);
        box->setSuffix(tr(" pt"));
        // The spin box keeps lineEdit() protected, so its field is looked for among its children.
        if (auto* field = box->findChild<QLineEdit*>())
            field->setAccessibleName(name);
        return box;
    };
    FSize = size(tr("Font size"), tr("In points, at the normal zoom"));
    FSize->setRange(MinFontSize, MaxFontSize);
    FSize->setDecimals(1);
    FSize->setSingleStep(0.5);
    FMinimum = size(tr("Smallest font size"),
                    tr("No text of a page is shown smaller, whatever size the page asks for"));
    // One below the smallest size offered stands for no minimum.
    FMinimum->setRange(MinFontSize - 1, MaxFontSize);
    FMinimum->setDecimals(0);
    // The text stands in place of the lowest value: at 5 the box reads "None", and Chosen, which
    // takes only 6 and above, leaves the minimum at 0.
    FMinimum->setSpecialValueText(tr("None"));
    pageForm->addRow(tr("Sans-serif &font:"), FFamily);
    pageForm->addRow(tr("S&erif font:"), FSerif);
    pageForm->addRow(tr("&Monospace font:"), FMonospace);
    pageForm->addRow(tr("Font &size:"), FSize);
    pageForm->addRow(tr("Smalles&t size:"), FMinimum);

    auto* look = new QGroupBox(tr("Appearance"), reading);
    auto* lookForm = new QFormLayout(look);
    FAppearance = new QComboBox(look);
    FAppearance->addItem(tr("Follow the system"));  // as TAppearance
    FAppearance->addItem(tr("Light"));
    FAppearance->addItem(tr("Dark"));
    FAppearance->setAccessibleName(tr("Appearance"));
    FAppearance->setAccessibleDescription(
        tr("Light or dark windows; in a dark appearance pages are recoloured to stay readable"));
    lookForm->addRow(tr("&Colours:"), FAppearance);
    auto* tabs = new QGroupBox(tr("Tabs"), reading);
    auto* tabsLayout = new QVBoxLayout(tabs);
    FReopen = new QCheckBox(tr("Re&open the pages left open, at the next start"), tabs);
    FReopen->setAccessibleName(tr("Reopen the pages left open"));
    FReopen->setAccessibleDescription(
        tr("A help file shows again, in tabs, the pages that were open when its window closed"));
    tabsLayout->addWidget(FReopen);
    // Only what the reader changes is kept, so that the rest follows the desktop.
    connect(FSize, &QDoubleSpinBox::valueChanged, this, [this] { FSizeChosen = true; });

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The toolkit names the button without a mnemonic.
    QPushButton* restore = buttons->button(QDialogButtonBox::RestoreDefaults);
    restore->setText(tr("&Restore Defaults"));
    // Fills the widgets from an empty TPreferences, which lowers the flags too, so that Chosen
    // then gives the defaults. The dialog stays open, and the documentation set is left as it is.
    connect(restore, &QPushButton::clicked, this, [this] { Show(TPreferences{}); });
    readingLayout->addWidget(page);
    readingLayout->addWidget(look);
    readingLayout->addWidget(tabs);
    readingLayout->addStretch();
    FPages->addTab(reading, tr("&Page"));
    FPages->addTab(DocumentationPage(set), tr("&Documentation"));
    layout->addWidget(FPages);
    layout->addWidget(buttons);
    Show(preferences);
}

// The files of `set` are listed even where no title can be read from them: they then appear by
// their path and stay in what ChosenSet returns. AddToSet is stricter with new ones.
QWidget* TPreferencesDialog::DocumentationPage(const QStringList& set)
{
    auto* documentation = new QWidget(FPages);
    auto* column = new QVBoxLayout(documentation);
    auto* label = new QLabel(tr("&Help files shown together in one window:"), documentation);
    FSetList = new QListWidget(documentation);
    FSetList->setAccessibleName(tr("Documentation set"));
    FSetList->setAccessibleDescription(
        tr("Their contents side by side, their index and search as one, and links between them followed"));
    FSetList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    label->setBuddy(FSetList);
    for (const QString& file : set)
        AddSetItem(file, HelpFileTitle(file).value_or(QString()));
    auto* add = new QPushButton(tr("&Add\u2026"), documentation);
    add->setAccessibleDescription(tr("Adds help files to the documentation set"));
    FRemove = new QPushButton(tr("Remo&ve"), documentation);
    FRemove->setAccessibleDescription(tr("Takes the selected help files out of the documentation set"));
    FRemove->setEnabled(false);
    FSetNotice = new QLabel(documentation);
    FSetNotice->setWordWrap(true);
    FSetNotice->setAccessibleName(tr("Documentation set notice"));
    FSetNotice->hide();
    connect(FSetList, &QListWidget::itemSelectionChanged, this,
            [this] { FRemove->setEnabled(!FSetList->selectedItems().isEmpty()); });
    // Deleting an item takes it out of its list widget. selectedItems returns a list of its own,
    // which does not shrink while the items go.
    connect(FRemove, &QPushButton::clicked, this, [this] { qDeleteAll(FSetList->selectedItems()); });
    connect(add, &QPushButton::clicked, this, [this] {
        AddToSet(QFileDialog::getOpenFileNames(this, tr("Add Help Files"), QDir::homePath(),
                                               tr("Varnel help files (*.varnel);;All files (*)")));
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(FRemove);
    buttons->addStretch();
    column->addWidget(label);
    column->addWidget(FSetList);
    column->addLayout(buttons);
    column->addWidget(FSetNotice);
    return documentation;
}

void TPreferencesDialog::AddToSet(const QStringList& files)
{
    QStringList refused;
    for (const QString& picked : files) {
        // The canonical path resolves links and is empty where the file does not exist. One file
        // reached by two paths is thus compared under one name, and a missing one is refused
        // without a look for its title.
        const QString file = QFileInfo(picked).canonicalFilePath();
        const auto title = file.isEmpty() ? std::nullopt : HelpFileTitle(file);
        if (!title) {
            refused.append(QFileInfo(picked).fileName());
            continue;
        }
        // ChosenSet is read anew for each file, so that the files added earlier in this loop count
        // too. A file already there is passed over in silence, and ahead of the limit, so that a
        // full list does not name it as refused.
        if (InSet(ChosenSet(), file))
            continue;
        if (FSetList->count() >= MaxSetFiles) {
            refused.append(QFileInfo(picked).fileName());
            continue;
        }
        AddSetItem(file, *title);
    }
    FSetNotice->setText(
        refused.isEmpty()
            ? QString()
            : tr("Not added, as no help file that can be read: %1").arg(QLocale().createSeparatedList(refused)));
    FSetNotice->setVisible(!refused.isEmpty());
}

// The text is only for the reader: ChosenSet takes the path from Qt::UserRole. Title and path go
// to one arg call, as a "%1" within a title would be replaced by the path if they went in turn.
void TPreferencesDialog::AddSetItem(const QString& file, const QString& title)
{
    // Named as the reader knows it; where it lies, for two of one title.
    auto* item = new QListWidgetItem(title.isEmpty() ? file : tr("%1 (%2)").arg(title, file), FSetList);
    item->setData(Qt::UserRole, file);
    item->setToolTip(file);
}

QStringList TPreferencesDialog::ChosenSet() const
{
    QStringList set;
    for (int row = 0; row < FSetList->count(); ++row)
        set.append(FSetList->item(row)->data(Qt::UserRole).toString());
    return set;
}

void TPreferencesDialog::Show(const TPreferences& preferences)
{
    // Setting a font or size here would count as the reader's choice through the changed signals,
    // so the four boxes with a flag are quiet until the function returns. FMinimum needs no flag:
    // its lowest value stands for no choice.
    const QSignalBlocker quietFamily(FFamily);
    const QSignalBlocker quietSerif(FSerif);
    const QSignalBlocker quietMonospace(FMonospace);
    const QSignalBlocker quietSize(FSize);
    FFamilyChosen = !preferences.FontFamily.isEmpty();
    FSerifChosen = !preferences.SerifFamily.isEmpty();
    FMonospaceChosen = !preferences.MonospaceFamily.isEmpty();
    FSizeChosen = preferences.FontSize > 0;
    FFamily->setCurrentFont(preferences.FontFamily.isEmpty() ? FPageFont : QFont(preferences.FontFamily));
    // What the desktop gives for the kind, until the reader chooses.
    QFont serif;
    serif.setStyleHint(QFont::Serif);
    serif.setFamilies({"serif"});
    FSerif->setCurrentFont(preferences.SerifFamily.isEmpty() ? QFont(QFontInfo(serif).family())
                                                             : QFont(preferences.SerifFamily));
    FMonospace->setCurrentFont(preferences.MonospaceFamily.isEmpty()
                                   ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                   : QFont(preferences.MonospaceFamily));
    FMinimum->setValue(preferences.MinimumFontSize > 0 ? preferences.MinimumFontSize : FMinimum->minimum());
    FSize->setValue(preferences.FontSize > 0 ? preferences.FontSize : FPageFont.pointSizeF());
    // The rows follow the enum: System 0, Light 1, Dark 2. A row put between them would change
    // what the cast in Chosen gives.
    FAppearance->setCurrentIndex(static_cast<int>(preferences.Appearance));
    FReopen->setChecked(preferences.ReopenPages);
}

// Starts from the defaults and fills in only what was chosen: an untouched serif box shows a font,
// yet SerifFamily stays empty and the page keeps its own.
TPreferences TPreferencesDialog::Chosen() const
{
    TPreferences chosen;
    if (FFamilyChosen)
        chosen.FontFamily = FFamily->currentFont().family();
    if (FSerifChosen)
        chosen.SerifFamily = FSerif->currentFont().family();
    if (FMonospaceChosen)
        chosen.MonospaceFamily = FMonospace->currentFont().family();
    if (FSizeChosen)
        chosen.FontSize = FSize->value();
    if (FMinimum->value() >= MinFontSize)
        chosen.MinimumFontSize = FMinimum->value();
    chosen.Appearance = static_cast<TAppearance>(FAppearance->currentIndex());
    chosen.ReopenPages = FReopen->isChecked();
    return chosen;
}

}  // namespace Brivex
