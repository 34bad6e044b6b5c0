// Keeps the laid-out page shorter than the renderer's largest coordinate
// (8,388,607 pixels): a screen's layout never ends a line that reaches past
// it, and an ordinary long page reaches it at a large text size, as many
// tall pictures do at any. The page is laid out a part at a time, each part
// revealed only once the height laid out so far, measured, and the most the
// part can add, counted from its letters and pictures (or, for a paragraph
// where nothing else would fit, from laying it out on its own), stay below
// that coordinate; a part that could pass it is left out, and the page ends
// there.
// Revealing goes on a step at a time from the event loop, so that the window
// answers while a long page lays out. A larger font or a narrower page starts
// it over; printing lays the whole page out in pages of its own.
#pragma once

#include <QFont>
#include <QObject>

#include <cstddef>
#include <vector>

class QTextEdit;
class QTextFrame;
class QTextBlock;

namespace Brivex {

class TPageHeight : public QObject {
    Q_OBJECT

public:
    // The tallest the page's shown part may grow, well short of the
    // renderer's largest coordinate, and how many characters one step of the
    // event loop lays out at most.
    static constexpr double Tallest = 8'000'000;
    static constexpr int StepLetters = 20000;

    explicit TPageHeight(QTextEdit& page);

    // Whether the page's end is left out at the present size.
    bool Shortened() const { return FStopped && FShown < FParts.size(); }
    // Whether parts are still waiting to be laid out and revealed.
    bool Revealing() const { return !FStopped; }

signals:
    // The page was cut short at this size; or, with false, it is whole again.
    void ShortenedChanged(bool shortened);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A block of the page, or a frame (a table, a float) with all it holds,
    // from its first position on, and the most it can add to the page's height.
    struct TPart {
        int Start;
        QTextFrame* Frame;  // none for a block
        double Most;
        bool Laid;  // Most is the block laid out on its own
    };

    // With `newPage`, the page's text changed: any block may be shown or hidden.
    void Measure(const QFont& font, bool newPage);
    void Restart();
    void QueueStep();
    void Step();
    void ShowUpTo(std::size_t parts);
    // How many parts fit, from `from` on, below the height the parts before
    // reach; with `measure`, the first laid out on its own if need be.
    std::size_t Fitting(std::size_t from, double height, bool measure);
    // How tall the block is laid out at the narrowest, if no taller than `room`.
    double LaidOut(const QTextBlock& block, double room) const;
    double Bottom() const;
    void Settle();

    QTextEdit& FPage;
    std::vector<TPart> FParts;
    QFont FFont;             // the page's, which its parts were measured in
    std::size_t FShown = 0;  // parts revealed, from the first
    int FLaidOut = 0;        // position up to which the shown parts are laid out
    int FHiddenFrom = -1;    // blocks from here on are hidden; -1: not known
    bool FStopped = true;
    bool FWasShortened = false;
    bool FMeasureQueued = false;
    int FWidth = 0;     // of the viewport, last seen
    unsigned FRun = 0;  // a step queued for an earlier run has nothing to do
};

}  // namespace Brivex
