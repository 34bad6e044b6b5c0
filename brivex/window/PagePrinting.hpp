// Printing the page shown (Ctrl+P), on paper or, through the same dialog or
// the export command, into a PDF file; and a preview of the printed pages.
#pragma once

#include <QString>

#include <stdexcept>

class QTextDocument;
class QWidget;

namespace Brivex {

class EPrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Asks where to print and prints there; `title` names the print job and a
// PDF printed to a file.
void PrintWithDialog(const QTextDocument& page, const QString& title, QWidget* parent);
// Shows the pages as they would print, and prints them from there.
void PreviewWithDialog(const QTextDocument& page, const QString& title, QWidget* parent);
// Writes the page to `path` as PDF titled `title`; raises EPrintError when
// that fails. A file already there is replaced whole or not at all, and only
// a regular file the user may write: a symbolic link is refused rather than
// followed, so the PDF never lands anywhere but where the name says.
void ExportPdf(const QTextDocument& page, const QString& title, const QString& path);

}  // namespace Brivex
