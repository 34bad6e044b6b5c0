#include "NoticeLine.hpp"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace Brivex {

namespace {

// Enough for any message of ours with a path or an address in it.
constexpr qsizetype MaxNoticeLength = 400;
// A run this long without a blank gets places where the line may break.
constexpr qsizetype LongestUnbrokenRun = 40;

QString Readable(const QString& text)
{
    // A text of 1000 characters becomes its first 266, an ellipsis and its last 100, 367 in all.
    QString shown = text.size() <= MaxNoticeLength
                        ? text
                        : text.left(MaxNoticeLength * 2 / 3) + QChar(0x2026) + text.right(MaxNoticeLength / 4);
    QString broken;
    qsizetype run = 0;
    for (const QChar c : shown) {
        run = c.isSpace() ? 0 : run + 1;
        // The 41st character of a run gets the break before it and counts as the first of the next
        // run. A low surrogate waits for the character after it, since a break there would split
        // the pair.
        if (run > LongestUnbrokenRun && !c.isLowSurrogate()) {
            broken += QChar(0x200B);  // zero-width space: a place to break
            run = 1;
        }
        broken += c;
    }
    return broken;
}

}  // namespace

TNoticeLine::TNoticeLine(QAbstractScrollArea& page, QWidget* parent) : QFrame(parent), FPage(page)
{
    setObjectName("notice");
    setAccessibleName(tr("Notice"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // Dark text on pale yellow, whatever the appearance: a note stuck on the page.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xff, 0xf3, 0xc4));
    colours.setColor(QPalette::WindowText, Qt::black);
    colours.setColor(QPalette::Button, QColor(0xff, 0xf3, 0xc4));
    colours.setColor(QPalette::ButtonText, Qt::black);
    setPalette(colours);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 2, 4);
    FText = new QLabel(this);
    FText->setWordWrap(true);
    FText->setTextFormat(Qt::PlainText);
    FText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The window's width decides the line's, never the other way round.
    FText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    FText->setMinimumWidth(1);
    auto* close = new QToolButton(this);
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setAutoRaise(true);
    close->setToolTip(tr("Close the notice"));
    close->setAccessibleName(tr("Close the notice"));
    layout->addWidget(FText, 1);
    layout->addWidget(close, 0, Qt::AlignTop);
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    hide();
}

void TNoticeLine::Show(const QString& text)
{
    FText->setText(Readable(text));
    setAccessibleDescription(FText->text());
    show();
    // Its least height is its text's.
    updateGeometry();
}

QString TNoticeLine::Text() const { return FText->text(); }

QSize TNoticeLine::minimumSizeHint() const
{
    // As tall as its text at the width it has, so that a short window grows
    // rather than cuts the text off.
    const QSize least = QFrame::minimumSizeHint();
    return {least.width(), std::max(least.height(), heightForWidth(width()))};
}

void TNoticeLine::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (event->oldSize().width() != width())
        updateGeometry();
}

void TNoticeLine::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        FPage.setFocus(Qt::OtherFocusReason);
        return;
    }
    QFrame::keyPressEvent(event);
}

}  // namespace Brivex
