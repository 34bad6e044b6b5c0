// The line that says what the window could not do. It stands above the page,
// never over it, so that the page's first heading stays readable beside it;
// showing it moves the page down by its height and lays out nothing again.
// It goes with its close button, Escape, or the next page. What it quotes may
// be of any length and hold no blank to wrap at: it is cut, may break
// anywhere, and never makes the window wider.
#pragma once

#include <QFrame>

class QAbstractScrollArea;
class QLabel;

namespace Brivex {

class TNoticeLine : public QFrame {
    Q_OBJECT

public:
    // About `page`, which Escape gives the keys back to.
    TNoticeLine(QAbstractScrollArea& page, QWidget* parent);
    // Sets the text and shows the line.
    void Show(const QString& text);
    QString Text() const;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QAbstractScrollArea& FPage;
    QLabel* FText;
};

}  // namespace Brivex
