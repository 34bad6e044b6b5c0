#include "NoticeLine.hpp"

namespace Brivex {

namespace {

// Enough for any message of ours with a path or an address in it.
constexpr qsizetype MaxNoticeLength = 400;
// A run this long without a blank gets places where the line may break.
constexpr qsizetype LongestUnbrokenRun = 40;

QString Readable(const QString& text)
{
    QString shown = text.size() <= MaxNoticeLength
                        ? text
                        : text.left(MaxNoticeLength * 2 / 3) + QChar(0x2026) + text.right(MaxNoticeLength / 4);
    QString broken;
    qsizetype run = 0;
    for (const QChar c : shown) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > LongestUnbrokenRun && !c.isLowSurrogate()) {
            broken += QChar(0x200B);  // zero-width space: a place to break
            run = 1;
        }
        broken += c;
    }
    return broken;
}

}  // namespace

TNoticeLine::TNoticeLine(QWidget* parent) : QLabel(parent)
{
    setWordWrap(true);
    // The window's width decides the line's, never the other way round.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumWidth(1);
}

void TNoticeLine::Show(const QString& text)
{
    setText(Readable(text));
    show();
}

}  // namespace Brivex
