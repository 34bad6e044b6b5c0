#include "PageHeight.hpp"

#include "PageResources.hpp"
#include "Varnel.PageBounds.hpp"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace Brivex {

namespace {

// The most a part of the page can add to its height, whatever the width:
// every letter on a line of its own, each line as tall as thrice its
// tallest font (a letter the font lacks comes from another, which may stand
// taller), and every picture on top.
class TMost {
public:
    TMost(QTextDocument& page, const QFont& font, double scale) : FPage(page), FFont(font), FScale(scale) {}

    double Of(const QTextBlock& block)
    {
        double line = 0, pictures = 0;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat())
                pictures += PictureHeight(format.toImageFormat()) * fragment.length();
            else
                line = std::max(line, LineOf(fragment.charFormatIndex(), format));
        }
        if (line == 0)
            line = LineOf(block.charFormatIndex(), block.charFormat());
        const QTextBlockFormat format = block.blockFormat();
        const double given = format.lineHeight();
        switch (format.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            line *= std::max(1.0, given / 100);
            break;
        case QTextBlockFormat::FixedHeight:
        case QTextBlockFormat::MinimumHeight:
            line = std::max(line, given * FScale);
            break;
        case QTextBlockFormat::LineDistanceHeight:
            line += std::max(0.0, given * FScale);
            break;
        default:
            break;
        }
        // Lines kept whole break only where the text does.
        const int lines = format.nonBreakableLines() ? int(block.text().count(QChar::LineSeparator)) + 1
                                                     : std::max(1, block.length());
        return lines * line + pictures +
               (std::max(0.0, format.topMargin()) + std::max(0.0, format.bottomMargin())) * FScale;
    }

    double Of(QTextFrame& frame)
    {
        const QTextFrameFormat format = frame.frameFormat();
        double most = (std::max(0.0, format.topMargin()) + std::max(0.0, format.bottomMargin()) +
                       2 * (std::max(0.0, format.border()) + std::max(0.0, format.padding()))) *
                      FScale;
        if (format.height().type() == QTextLength::FixedLength)
            most += std::max(0.0, format.height().rawValue()) * FScale;
        if (auto* table = qobject_cast<QTextTable*>(&frame)) {
            const QTextTableFormat grid = table->format();
            const double between = std::max(0.0, grid.cellSpacing()) + 2 * std::max(0.0, grid.border());
            for (int row = 0; row < table->rows(); ++row) {
                double padding = 0;
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCellFormat cell = table->cellAt(row, column).format().toTableCellFormat();
                    const auto side = [&](QTextFormat::Property property) {
                        return cell.hasProperty(property) ? cell.doubleProperty(property) : grid.cellPadding();
                    };
                    padding = std::max(
                        padding, side(QTextFormat::TableCellTopPadding) + side(QTextFormat::TableCellBottomPadding) +
                                     std::max(0.0, cell.topBorder()) + std::max(0.0, cell.bottomBorder()));
                }
                most += (between + std::max(0.0, padding)) * FScale;
            }
            most += between * FScale;
        }
        for (auto it = frame.begin(); !it.atEnd(); ++it)
            most += it.currentFrame() ? Of(*it.currentFrame()) : Of(it.currentBlock());
        return most;
    }

private:
    // A page has few formats, each in many fragments: known by its index,
    // neither its font nor its key is made again.
    double LineOf(int index, const QTextCharFormat& format)
    {
        if (const auto known = FFormats.constFind(index); known != FFormats.cend())
            return *known;
        const double line = LineOf(format);
        FFormats.insert(index, line);
        return line;
    }

    double LineOf(const QTextCharFormat& format)
    {
        const QFont font = format.font().resolve(FFont);
        const QString key = font.key();
        if (const auto known = FLines.constFind(key); known != FLines.cend())
            return *known;
        const QFontMetricsF metrics(font);
        const double line = 3 * std::max({metrics.height() + std::max(0.0, metrics.leading()),
                                          double(QFontInfo(font).pixelSize()), 1.0});
        FLines.insert(key, line);
        return line;
    }

    // As the renderer sizes it: as tall as it says, else as its picture,
    // scaled to the width it says.
    double PictureHeight(const QTextImageFormat& format)
    {
        if (format.height() > 0)
            return format.height() * FScale;
        const QVariant picture = FPage.resource(QTextDocument::ImageResource, QUrl(format.name()));
        QSizeF natural(MaxPictureSide, MaxPictureSide);
        if (picture.canConvert<QImage>())
            natural = picture.value<QImage>().size();
        else if (picture.canConvert<QPixmap>())
            natural = picture.value<QPixmap>().size();
        if (format.width() > 0 && natural.width() > 0)
            return format.width() * natural.height() / natural.width() * FScale;
        return natural.height() * FScale;
    }

    QTextDocument& FPage;
    const QFont FFont;
    const double FScale;
    QHash<QString, double> FLines;
    QHash<int, double> FFormats;  // of the page's format collection
};

}  // namespace

TPageHeight::TPageHeight(QTextEdit& page) : QObject(&page), FPage(page)
{
    // Before the layout hears of the change, so that a new page is never
    // laid out further than it may go.
    connect(
        page.document(), &QTextDocument::contentsChange, this,
        [this](int, int removed, int added) {
            if (removed != added)
                return Measure(FPage.document()->defaultFont(), true);
            // Formats changed, as the appearance recolours a page fragment by
            // fragment: measured once, after the last.
            if (FMeasureQueued)
                return;
            FMeasureQueued = true;
            QTimer::singleShot(0, this, [this] {
                if (FMeasureQueued)
                    Measure(FPage.document()->defaultFont(), false);
            });
        },
        Qt::DirectConnection);
    page.installEventFilter(this);
    page.viewport()->installEventFilter(this);
    FWidth = page.viewport()->width();
}

bool TPageHeight::eventFilter(QObject* watched, QEvent* event)
{
    // Both come here before the page lays itself out again.
    if (watched == &FPage && event->type() == QEvent::FontChange)
        Measure(FPage.font(), false);
    // The type first: the page sends others while it is destroyed, when it is
    // no scroll area any more.
    if (event->type() == QEvent::Resize && watched == FPage.viewport()) {
        const int width = static_cast<QResizeEvent*>(event)->size().width();
        const bool narrower = width < FWidth;
        FWidth = width;
        // Narrower, the parts shown grow taller; wider, more may fit.
        if (narrower)
            Restart();
        else if (FStopped && FShown < FParts.size()) {
            FStopped = false;
            QueueStep();
        }
    }
    return QObject::eventFilter(watched, event);
}

void TPageHeight::Measure(const QFont& font, bool newPage)
{
    QTextDocument& page = *FPage.document();
    FFont = font;
    TMost most(page, font, std::max(1.0, FPage.viewport()->logicalDpiY() / 96.0));
    FParts.clear();
    for (auto it = page.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* frame = it.currentFrame())
            FParts.push_back({frame->firstPosition() - 1, frame, most.Of(*frame), false});
        else
            FParts.push_back({it.currentBlock().position(), nullptr, most.Of(it.currentBlock()), false});
    }
    FMeasureQueued = false;
    if (newPage) {
        FHiddenFrom = -1;
        FWasShortened = false;  // a new page is told of anew
    }
    Restart();
}

void TPageHeight::Restart()
{
    ++FRun;
    const std::size_t shown = Fitting(0, 0, false);
    FLaidOut = 0;
    ShowUpTo(shown);
    FStopped = shown == FParts.size();
    if (FStopped)
        Settle();
    else
        QueueStep();
}

void TPageHeight::QueueStep()
{
    const unsigned run = FRun;
    QTimer::singleShot(0, this, [this, run] {
        if (run == FRun && !FStopped)
            Step();
    });
}

void TPageHeight::Step()
{
    QTextDocument& page = *FPage.document();
    const int shownEnd = FShown < FParts.size() ? FParts[FShown].Start : page.characterCount();
    if (FLaidOut < shownEnd) {
        // Laying out a block lays out all before it.
        const QTextBlock block = page.findBlock(std::min(FLaidOut + StepLetters, shownEnd - 1));
        page.documentLayout()->blockBoundingRect(block);
        FLaidOut = std::max(FLaidOut + 1, block.position() + block.length());
        if (FLaidOut < shownEnd)
            return QueueStep();
    }
    const std::size_t shown = Fitting(FShown, Bottom(), true);
    if (shown == FShown) {
        FStopped = true;
        return Settle();
    }
    ShowUpTo(shown);
    QueueStep();
}

std::size_t TPageHeight::Fitting(std::size_t from, double height, bool measure)
{
    std::size_t part = from;
    for (; part < FParts.size(); ++part) {
        TPart& next = FParts[part];
        // A paragraph the count of its letters says may not fit, where
        // nothing else would, laid out on its own as the page would lay it
        // at its narrowest: the page's own layout of a step is cheaper.
        if (measure && part == from && height + next.Most > Tallest && !next.Frame && !next.Laid) {
            next.Laid = true;
            next.Most = std::min(next.Most, LaidOut(FPage.document()->findBlock(next.Start), Tallest - height));
        }
        if (height + next.Most > Tallest)
            break;
        height += next.Most;
    }
    return part;
}

double TPageHeight::LaidOut(const QTextBlock& block, double room) const
{
    QTextDocument& page = *FPage.document();
    const QTextBlockFormat format = block.blockFormat();
    const QTextFrameFormat root = page.rootFrame()->frameFormat();
    double width = Varnel::PageBounds::NarrowestLayout - 2 * page.documentMargin() - root.leftMargin() -
                   root.rightMargin() - 2 * (root.border() + root.padding()) - format.leftMargin() -
                   format.rightMargin() - std::max(0.0, format.textIndent()) - format.indent() * page.indentWidth();
    if (const QTextList* list = block.textList())
        width -= list->format().indent() * page.indentWidth();
    constexpr double Unknown = std::numeric_limits<double>::infinity();
    if (width < 100)
        return Unknown;  // nothing to gain beside the count of its letters
    QTextLayout layout(block.text(), FFont, FPage.viewport());
    QList<QTextLayout::FormatRange> formats;
    int pictures = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        formats.append({fragment.position() - block.position(), fragment.length(), fragment.charFormat()});
        pictures += fragment.charFormat().isImageFormat() ? fragment.length() : 0;
    }
    if (pictures > 0)
        return Unknown;  // their sizes are the page layout's
    layout.setFormats(formats);
    QTextOption option = page.defaultTextOption();
    if (format.nonBreakableLines())
        option.setWrapMode(QTextOption::ManualWrap);
    layout.setTextOption(option);
    const double scale = std::max(1.0, FPage.viewport()->logicalDpiY() / 96.0);
    double height = (std::max(0.0, format.topMargin()) + std::max(0.0, format.bottomMargin())) * scale;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && height <= room; line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        // As tall as the page makes it, and a little more for its rounding.
        height += format.lineHeight(std::ceil(line.height()), scale) * 1.1 + 2;
    }
    layout.endLayout();
    return height <= room ? height : Unknown;
}

double TPageHeight::Bottom() const
{
    if (FShown == 0)
        return 0;
    QTextDocument& page = *FPage.document();
    const TPart& last = FParts[FShown - 1];
    const int end = FShown < FParts.size() ? FParts[FShown].Start : page.characterCount();
    double bottom = page.documentLayout()->blockBoundingRect(page.findBlock(end - 1)).bottom();
    if (last.Frame)
        bottom = std::max(bottom, page.documentLayout()->frameBoundingRect(last.Frame).bottom());
    return bottom;
}

void TPageHeight::ShowUpTo(std::size_t parts)
{
    QTextDocument& page = *FPage.document();
    const int cut = parts < FParts.size() ? FParts[parts].Start : INT_MAX;
    // Only the blocks between the old end and the new one change, unless
    // the page changed and any may have.
    const int from = FHiddenFrom < 0 ? 0 : std::min(cut, FHiddenFrom);
    const int to = FHiddenFrom < 0 ? INT_MAX : std::max(cut, FHiddenFrom);
    int first = INT_MAX, last = -1;
    for (QTextBlock block = page.findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
        const bool shown = block.position() < cut;
        if (block.isVisible() != shown) {
            block.setVisible(shown);
            first = std::min(first, block.position());
            last = block.position() + block.length();
        }
    }
    FShown = parts;
    FHiddenFrom = cut;
    if (last >= 0)
        page.markContentsDirty(first, last - first);
}

void TPageHeight::Settle()
{
    const bool shortened = Shortened();
    if (shortened != FWasShortened) {
        FWasShortened = shortened;
        emit ShortenedChanged(shortened);
    }
}

}  // namespace Brivex
