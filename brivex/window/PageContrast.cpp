/*
 * Recolours a laid-out document so that its text stands out on a dark background, and leaves it
 * alone when the background is light. The walk goes from the root frame down through child frames,
 * table cells and blocks to text fragments, handing each level the colour that will lie beneath it
 * once the corrections are made. Light backgrounds are darkened on the way down, and text and
 * borders are then measured against the darkened colour, not the original one. Changes are queued
 * during the walk and applied at the end. They overwrite the page's own colours, so getting those
 * back takes loading the page again.
 */
#include "PageContrast.hpp"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace Brivex {

namespace {

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. Each channel is made
// linear before weighting, and alpha plays no part.
double Luminance(const QColor& colour)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

// Near 0.18 black and white contrast about equally with a colour: white gives 1.05 / 0.23, about
// 4.57, and black 0.23 / 0.05, which is 4.6. Above it black is the better partner, below it white.
bool IsLight(const QColor& colour) { return Luminance(colour) > 0.18; }

// A light background of the author's made dark, its hue and saturation kept.
QColor Darkened(const QColor& colour)
{
    // A dark colour comes back untouched, and callers compare the result with the original to see
    // whether there is anything to change.
    if (!IsLight(colour))
        return colour;
    // Lightness is turned round and halved, so white (1.0) becomes black (0.0) and a pastel of 0.8
    // becomes 0.1. Saturation is scaled to 0.6 of what it was.
    const QColor hsl = colour.toHsl();
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF() * 0.6, (1.0 - hsl.lightnessF()) * 0.5, hsl.alphaF());
}

// Unset brushes, gradients and textures have no single colour to measure, so they count as none
// and stay as they are.
bool HasColour(const QBrush& brush) { return brush.style() == Qt::SolidPattern; }

// Collects the changes while the document is walked, and makes them after:
// changing a format while its fragments are walked would move them.
class TCorrection {
public:
    TCorrection(QTextDocument& page, const QColor& background) : FPage(page), FBackground(background) {}

    void Run()
    {
        QTextFrame* root = FPage.rootFrame();
        Frame(root, FBackground);
        for (const auto& change : FChanges)
            change();
    }

private:
    // The colour that lies under the frame's contents.
    QColor FrameBackground(QTextFrame* frame, const QColor& under)
    {
        QTextFrameFormat format = frame->frameFormat();
        bool changed = false;
        QColor result = under;
        if (HasColour(format.background())) {
            result = Darkened(format.background().color());
            if (result != format.background().color()) {
                format.setBackground(result);
                changed = true;
            }
        }
        if (HasColour(format.borderBrush())) {
            // The border is measured against the frame's own corrected background, not against
            // what surrounds the frame.
            const QColor border = Readable(format.borderBrush().color(), result);
            if (border != format.borderBrush().color()) {
                format.setBorderBrush(border);
                changed = true;
            }
        }
        if (changed)
            FChanges.push_back([frame, format] { frame->setFrameFormat(format); });
        return result;
    }

    void Frame(QTextFrame* frame, const QColor& under)
    {
        const QColor inside = FrameBackground(frame, under);
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            for (int row = 0; row < table->rows(); ++row)
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    // cellAt() gives the same cell for each place it spans. For one over columns 0
                    // and 1, the visit to column 1 finds column() to be 0 and skips it, so its
                    // contents are not corrected twice.
                    if (cell.row() == row && cell.column() == column)  // once per spanning cell
                        Cell(table, cell, inside);
                }
            return;
        }
        Contents(frame->begin(), frame->end(), inside);
    }

    void Cell(QTextTable* table, const QTextTableCell& cell, const QColor& under)
    {
        QColor inside = under;
        QTextCharFormat format = cell.format();
        if (HasColour(format.background())) {
            inside = Darkened(format.background().color());
            if (inside != format.background().color()) {
                format.setBackground(inside);
                const int row = cell.row(), column = cell.column();
                FChanges.push_back([table, row, column, format] { table->cellAt(row, column).setFormat(format); });
            }
        }
        Contents(cell.begin(), cell.end(), inside);
    }

    void Contents(QTextFrame::iterator it, const QTextFrame::iterator& end, const QColor& under)
    {
        for (; it != end; ++it) {
            if (QTextFrame* child = it.currentFrame())
                Frame(child, under);
            else if (const QTextBlock block = it.currentBlock(); block.isValid())
                Block(block, under);
        }
    }

    void Block(const QTextBlock& block, const QColor& under)
    {
        QColor inside = under;
        QTextBlockFormat format = block.blockFormat();
        if (HasColour(format.background())) {
            inside = Darkened(format.background().color());
            if (inside != format.background().color()) {
                format.setBackground(inside);
                const int at = block.position();
                // The block is kept by position and looked up again when the change runs.
                // Positions hold because the queued changes touch formats only and neither add nor
                // remove characters.
                FChanges.push_back([this, at, format] { QTextCursor(FPage.findBlock(at)).setBlockFormat(format); });
            }
        }
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                Fragment(fragment, inside);
        }
    }

    void Fragment(const QTextFragment& fragment, const QColor& under)
    {
        const QTextCharFormat format = fragment.charFormat();
        // Holds just the properties to be replaced. Merging it later leaves the fragment's font,
        // link and other settings alone.
        QTextCharFormat change;
        QColor behind = under;
        if (HasColour(format.background())) {
            behind = Darkened(format.background().color());
            if (behind != format.background().color())
                change.setBackground(behind);
        }
        // Text without a colour of its own takes the palette's, made for the background.
        if (HasColour(format.foreground())) {
            const QColor text = Readable(format.foreground().color(), behind);
            if (text != format.foreground().color())
                change.setForeground(text);
        }
        if (change.properties().isEmpty())
            return;
        const int at = fragment.position(), length = fragment.length();
        FChanges.push_back([this, at, length, change] {
            QTextCursor cursor(&FPage);
            cursor.setPosition(at);
            cursor.setPosition(at + length, QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(change);
        });
    }

    QTextDocument& FPage;
    QColor FBackground;
    std::vector<std::function<void()>> FChanges;
};

}  // namespace

// Runs from 1 for equal luminance to 21 for black on white (1.05 / 0.05), whichever order the
// colours come in.
double ContrastRatio(const QColor& a, const QColor& b)
{
    const double x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

QColor Readable(const QColor& colour, const QColor& under)
{
    if (ContrastRatio(colour, under) >= ReadableContrast)
        return colour;
    // Lighter on dark, darker on light, in small steps of lightness.
    const bool lighten = !IsLight(under);
    const QColor hsl = colour.toHsl();
    const double hue = hsl.hslHueF(), saturation = hsl.hslSaturationF();
    const double start = hsl.lightnessF();
    // Starts from the mirrored lightness if that is already on the right side: on a dark
    // background a text of 0.25 is first tried at 0.75, while one of 0.7 stays at 0.7. Hue is
    // kept, so a dark blue turns into a light blue.
    double lightness = lighten ? std::max(start, 1.0 - start) : std::min(start, 1.0 - start);
    // The start is at least 0.5 when lightening and at most 0.5 when darkening, so about ten steps
    // of 0.05 reach the end of the range. The clamp holds it there for the rest.
    for (int step = 0; step <= 20; ++step) {
        const QColor tried = QColor::fromHslF(hue, saturation, std::clamp(lightness, 0.0, 1.0), hsl.alphaF());
        if (ContrastRatio(tried, under) >= ReadableContrast)
            return tried.toRgb();
        lightness += lighten ? 0.05 : -0.05;
    }
    // Reached when no tried lightness gives enough contrast; the extreme is then the best on
    // offer.
    return lighten ? QColor(Qt::white) : QColor(Qt::black);
}

void KeepReadable(QTextDocument& page, const QColor& background)
{
    if (IsLight(background))
        return;
    // With undo off, the corrections do not become steps the user could take back. The document's
    // earlier setting is restored afterwards.
    const bool undo = page.isUndoRedoEnabled();
    page.setUndoRedoEnabled(false);
    TCorrection(page, background).Run();
    page.setUndoRedoEnabled(undo);
}

}  // namespace Brivex
