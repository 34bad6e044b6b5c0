// The line above the page that says what the window could not do. What it
// quotes may be of any length and hold no blank to wrap at: it is cut, may
// break anywhere, and never makes the window wider.
#pragma once

#include <QLabel>

namespace Brivex {

class TNoticeLine : public QLabel {
public:
    explicit TNoticeLine(QWidget* parent);
    // Sets the text and shows the line.
    void Show(const QString& text);
};

}  // namespace Brivex
