// The line that says what the window could not do. It lies over the top of
// the page rather than above it, so that showing it moves nothing on the page
// (no link slides away from under the mouse), and goes with its close button,
// Escape, or the next page. What it quotes may be of any length and hold no
// blank to wrap at: it is cut, may break anywhere, and never makes the window
// wider.
#pragma once

#include <QFrame>

class QAbstractScrollArea;
class QLabel;

namespace Brivex {

class TNoticeLine : public QFrame {
    Q_OBJECT

public:
    // Lies over the viewport of `page`.
    explicit TNoticeLine(QAbstractScrollArea& page);
    // Sets the text and shows the line.
    void Show(const QString& text);
    QString Text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Fit();

    QAbstractScrollArea& FPage;
    // The page's viewport, kept: it sends its last events while the page is
    // being destroyed, when the page's own members may no longer be called.
    QWidget* const FViewport;
    QLabel* FText;
};

}  // namespace Brivex
