#include "PagePrinting.hpp"

#include <QFileDialog>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextDocument>

namespace Brivex {

void PrintWithDialog(const QTextDocument& page, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QPrintDialog::tr("Print"));
    if (dialog.exec() == QDialog::Accepted)
        page.print(&printer);
}

void ExportWithDialog(const QTextDocument& page, const QString& suggestedName, QWidget* parent)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = QFileDialog::getSaveFileName(parent, QFileDialog::tr("Export as PDF"),
                                                      folder + "/" + suggestedName + ".pdf",
                                                      QFileDialog::tr("PDF files (*.pdf)"));
    if (!path.isEmpty())
        ExportPdf(page, path);
}

void ExportPdf(const QTextDocument& page, const QString& path)
{
    // Written aside and renamed at the end, so a failure leaves any earlier file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EPrintError("Unable to write the PDF file \"" + path.toStdString() +
                          "\": " + file.errorString().toStdString());
    {
        QPdfWriter writer(&file);
        writer.setTitle(page.metaInformation(QTextDocument::DocumentTitle));
        page.print(&writer);
    }
    if (!file.commit())
        throw EPrintError("Unable to write the PDF file \"" + path.toStdString() +
                          "\": " + file.errorString().toStdString());
}

}  // namespace Brivex
