#include "PagePrinting.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryFile>
#include <QTextDocument>

#include <filesystem>
#include <system_error>

namespace Brivex {

namespace {

[[noreturn]] void Refuse(const QString& path, const QString& reason)
{
    throw EPrintError(QCoreApplication::translate("Brivex::PagePrinting", "Unable to write the PDF file \"%1\": %2")
                          .arg(path, reason)
                          .toStdString());
}

QString Translated(const char* text) { return QCoreApplication::translate("Brivex::PagePrinting", text); }

void Prepare(QPrinter& printer, const QString& title)
{
    // The job's name, and the title of a PDF the dialog prints to a file.
    printer.setDocName(title);
    printer.setCreator(QCoreApplication::applicationName());
}

}  // namespace

void PrintWithDialog(const QTextDocument& page, const QString& title, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    Prepare(printer, title);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QPrintDialog::tr("Print"));
    if (dialog.exec() == QDialog::Accepted)
        page.print(&printer);
}

void PreviewWithDialog(const QTextDocument& page, const QString& title, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    Prepare(printer, title);
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&page](QPrinter* target) { page.print(target); });
    dialog.exec();
}

void ExportPdf(const QTextDocument& page, const QString& title, const QString& path)
{
    const QFileInfo target(path);
    if (target.isSymLink())
        Refuse(path, Translated(QT_TRANSLATE_NOOP("Brivex::PagePrinting",
                                                  "it is a symbolic link; choose a file name of its own")));
    if (target.exists() && !target.isFile())
        Refuse(path, Translated(QT_TRANSLATE_NOOP("Brivex::PagePrinting", "it is not a regular file")));
    // Marked read-only is refused even where the user could write it anyway (as root).
    constexpr QFileDevice::Permissions Writable = QFileDevice::WriteOwner | QFileDevice::WriteGroup |
                                                  QFileDevice::WriteOther;
    if (target.exists() && (!target.isWritable() || !(target.permissions() & Writable)))
        Refuse(path, Translated(QT_TRANSLATE_NOOP("Brivex::PagePrinting", "the file is read-only")));
    // Written aside in the same folder and renamed over the name at the end:
    // a failure leaves any earlier file whole, and the rename replaces the
    // name itself, never what a link put there meanwhile would point to.
    QTemporaryFile aside(target.absoluteDir().filePath("." + target.fileName() + ".XXXXXX"));
    if (!aside.open())
        Refuse(path, aside.errorString());
    {
        QPdfWriter writer(&aside);
        writer.setTitle(title);
        writer.setCreator(QCoreApplication::applicationName());
        page.print(&writer);
    }
    if (!aside.flush() || aside.error() != QFileDevice::NoError)
        Refuse(path, aside.errorString());
    aside.setPermissions(target.exists() ? target.permissions()
                                         : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                               QFileDevice::ReadOther);
    std::error_code error;
    std::filesystem::rename(aside.fileName().toStdString(), target.absoluteFilePath().toStdString(), error);
    if (error)
        Refuse(path, QString::fromStdString(error.message()));
    aside.setAutoRemove(false);
}

}  // namespace Brivex
