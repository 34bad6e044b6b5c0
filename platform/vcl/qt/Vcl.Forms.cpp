#include "Vcl.Forms.hpp"

#include "Vcl.HelpKey.hpp"

#include "Desktop.Frame.hpp"
#include "Desktop.WindowSystem.hpp"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cassert>

namespace Vcl::Forms {

TApplication* Application = nullptr;

namespace {

// The layer's words (dialog captions) from "translations" beside the program,
// and Qt's own (the buttons), in the user's language, with its direction.
void InstallTranslations(QObject* application)
{
    const QLocale locale;
    const QString beside = QFileInfo(QCoreApplication::applicationFilePath()).absoluteDir().filePath("translations");
    auto* layer = new QTranslator(application);
    if (layer->load(locale, "varnel-help-qt", "_", beside))
        QCoreApplication::installTranslator(layer);
    auto* toolkit = new QTranslator(application);
    if (toolkit->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(toolkit);
    QGuiApplication::setLayoutDirection(locale.textDirection());
}

}  // namespace

TForm::TForm(Vcl::Controls::TControl* Owner) : QWidget(dynamic_cast<QWidget*>(Owner), Qt::Window) {}

TForm::~TForm() = default;

void TForm::SetCaption(const String& value) { setWindowTitle(QString::fromStdU16String(value)); }

void TForm::SetClientSize(int ClientWidth, int ClientHeight) { resize(ClientWidth, ClientHeight); }

// Qt scales by the screen's pixel density itself; points are its unit.
void TForm::SetFont(const String& Name, int Height)
{
    const QString family = QString::fromStdU16String(Name);
    if (QFontDatabase::hasFamily(family))
        setFont(QFont(family, (Height < 0 ? -Height : Height) * 72 / 96));
}

void TForm::SetActiveControl(Vcl::Controls::TControl* Control)
{
    if (auto* widget = dynamic_cast<QWidget*>(Control))
        widget->setFocus();
}

bool TForm::FrameOnDesktop(System::Types::TRect& Frame) const
{
    const auto frame = Desktop::Frame::FrameOf(*this);
    if (frame)
        Frame = {frame->Left, frame->Top, frame->Left + frame->Width, frame->Top + frame->Height};
    return frame.has_value();
}

TApplication::TApplication(int& argc, char** argv)
    : Vcl::Native::TApplicationData{
          (Desktop::WindowSystem::PreferWindowSystemThatPlaces(), std::make_unique<QApplication>(argc, argv)), nullptr}
{
    assert(!Application);
    Application = this;
    // Qt names the application after the program file unless told otherwise.
    FTitle = QCoreApplication::applicationName().toStdU16String();
    InstallTranslations(FQt.get());
    // The desktop entry a program installs is its name in lower case.
    QGuiApplication::setDesktopFileName(QCoreApplication::applicationName().toLower());
}

TApplication::~TApplication()
{
    FForms.clear();
    FHelpKeyFilter.reset();
    Application = nullptr;
}

void TApplication::Initialize()
{
    if (!FHelpKeyFilter) {
        FHelpKeyFilter = CreateHelpKeyFilter();
        FQt->installEventFilter(FHelpKeyFilter.get());
    }
}

int TApplication::Run()
{
    if (!FMainForm)
        return 0;
    FMainForm->show();
    return QApplication::exec();
}

String TApplication::ExeName() const
{
    // Qt reads the path from the system and resolves symbolic links, so a link
    // to the program still finds the files that stand beside the real file.
    return QCoreApplication::applicationFilePath().toStdU16String();
}

}  // namespace Vcl::Forms
