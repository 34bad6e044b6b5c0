// Printing the page shown (Ctrl+P), on paper or, through the same dialog or
// the export command, into a PDF file.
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

// Asks where to print and prints there.
void PrintWithDialog(const QTextDocument& page, QWidget* parent);
// Asks for a file name and writes the page there as PDF; raises EPrintError.
void ExportWithDialog(const QTextDocument& page, const QString& suggestedName, QWidget* parent);
// Writes the page to `path` as PDF; raises EPrintError when that fails.
void ExportPdf(const QTextDocument& page, const QString& path);

}  // namespace Brivex
