#include "PageResources.hpp"

#include "ErrorText.hpp"
#include "Varnel.HelpFile.hpp"
#include "Varnel.Page.hpp"
#include "Varnel.PageBounds.hpp"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextDocument>

namespace Brivex {

namespace {

using Varnel::HelpFile::EHelpFileError;

// Drops the slash a path starts with, as archive names have none: "/a/b.htm" gives "a/b.htm".
QString EntryOf(const QUrl& url) { return url.path().mid(1); }

// A small framed square where a picture was left out.
QImage Placeholder()
{
    static const QImage placeholder = [] {
        QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(0xe8, 0xe8, 0xe8));
        QPainter painter(&image);
        painter.setPen(QColor(0x99, 0x99, 0x99));
        painter.drawRect(0, 0, 15, 15);
        return image;
    }();
    return placeholder;
}

// Formats whose decoders do a bounded amount of work for a bounded picture.
bool IsPictureFormat(const QByteArray& format)
{
    return format == "png" || format == "jpeg" || format == "jpg" || format == "gif" || format == "bmp";
}

}  // namespace

TPageResources::TPageResources(const Varnel::HelpFile::TArchive& archive, std::function<void(const QString&)> notice)
    : FArchive(&archive), FNotice(std::move(notice))
{
}

void TPageResources::ReadAhead(const QString& entry)
{
    // The read comes before the assignment, so when it raises, FReadAhead keeps what it held.
    FReadAhead = TReadAhead{entry, FArchive->Read(entry.toStdString())};
}

QVariant TPageResources::Load(int type, const QUrl& url)
{
    const bool inFile = url.scheme() == PageScheme && FArchive->Contains(EntryOf(url).toStdString());
    switch (type) {
    case QTextDocument::HtmlResource:
        FSpent = 0;
        FLeftOut = false;
        return inFile ? Page(EntryOf(url)) : QVariant(QString(" "));
    case QTextDocument::StyleSheetResource:
        return inFile ? StyleSheet(EntryOf(url)) : QVariant(QString(" "));
    case QTextDocument::ImageResource:
        return inFile ? Picture(EntryOf(url)) : QVariant(Placeholder());
    default:
        return QVariant(QByteArray(" "));
    }
}

QVariant TPageResources::Page(const QString& entry)
{
    // Emptied by whichever page load comes next, even one for another entry, so bytes read ahead
    // never outlast one load.
    std::optional<TReadAhead> ahead = std::exchange(FReadAhead, std::nullopt);
    std::string content;
    if (ahead && ahead->Entry == entry) {
        content = std::move(ahead->Bytes);
    } else {
        try {
            content = FArchive->Read(entry.toStdString());
        } catch (const EHelpFileError& e) {
            FNotice(ErrorText(e));
            return QString(" ");
        }
    }
    if (const auto why = Varnel::PageBounds::PageBeyondLimits(content)) {
        FNotice(tr("The page \"%1\" is not shown: %2.").arg(entry, QString::fromStdString(*why)));
        return QString(" ");
    }
    Spend(static_cast<std::int64_t>(content.size()));
    return QString::fromStdString(Varnel::Page::WithStyleSheetType(content));
}

QVariant TPageResources::StyleSheet(const QString& entry)
{
    try {
        const std::string content = FArchive->Read(entry.toStdString());
        // Checked before Spend, so a refused style sheet uses up none of the budget.
        if (const auto why = Varnel::PageBounds::StyleSheetBeyondLimits(content)) {
            LeaveOut(tr("the style sheet \"%1\" is not used: %2").arg(entry, QString::fromStdString(*why)));
            return QString(" ");
        }
        if (!Spend(static_cast<std::int64_t>(content.size()))) {
            LeaveOut(tr("style sheets beyond what a page may load are not used"));
            return QString(" ");
        }
        return QString::fromStdString(content);
    } catch (const EHelpFileError&) {
        return QString(" ");  // a broken style sheet is left out, as a browser would
    }
}

QVariant TPageResources::Picture(const QString& entry)
{
    std::string data;
    try {
        data = FArchive->Read(entry.toStdString());
    } catch (const EHelpFileError&) {
        return Placeholder();  // a broken picture is left out
    }
    // The decoder reads the bytes where they are.
    QByteArray content = QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size()));
    // Neither the array nor the buffer copies the bytes: `data` must stay alive and unchanged
    // until the reader is done.
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(static_cast<int>(MaxPictureBytes >> 20));
    // The buffer has no file name, so the format is found from the bytes, not the entry's
    // extension; unrecognised data gives an empty format, which is refused here.
    if (!IsPictureFormat(reader.format()))
        return Placeholder();
    // The size is asked for before decoding, so that an oversized picture is turned away before
    // memory is taken for its pixels.
    const QSize size = reader.size();
    if (!size.isValid())
        return Placeholder();  // a broken picture is left out
    // Four bytes a pixel, multiplied in 64 bits so that large sides cannot overflow an int. 8192
    // by 1024 comes to exactly 32 MiB and passes; 8192 by 1025 does not, though both sides are
    // within MaxPictureSide.
    const std::int64_t bytes = std::int64_t(size.width()) * size.height() * 4;
    if (size.width() > MaxPictureSide || size.height() > MaxPictureSide || bytes > MaxPictureBytes) {
        LeaveOut(tr("pictures larger than %1 by %2 pixels are not shown").arg(MaxPictureSide).arg(MaxPictureSide));
        return Placeholder();
    }
    // Both the encoded and the decoded bytes are charged, and they stay charged if decoding then
    // fails.
    if (!Spend(content.size() + bytes)) {
        LeaveOut(tr("pictures beyond the memory a page may use are not shown"));
        return Placeholder();
    }
    const QImage image = reader.read();
    return image.isNull() ? Placeholder() : image;
}

bool TPageResources::Spend(std::int64_t bytes)
{
    // A refusal leaves FSpent as it was, so something smaller may still fit: with 90 MiB spent, 10
    // MiB is refused but a later 6 MiB just fits.
    if (FSpent + bytes > PageBudget)
        return false;
    FSpent += bytes;
    return true;
}

void TPageResources::LeaveOut(const QString& what)
{
    // One notice per page is enough to say that something is missing.
    if (std::exchange(FLeftOut, true))
        return;
    FNotice(tr("Parts of this page are left out: %1.").arg(what));
}

}  // namespace Brivex
