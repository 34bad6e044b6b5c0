// Answers the next message box the program shows and keeps what it showed, so
// that a test can press a button that opens a modal box.
#pragma once

#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <optional>

struct TShownBox {
    QString Caption;
    QString Text;
    QMessageBox::Icon Icon;
    QMessageBox::StandardButtons Buttons;
    QMessageBox::StandardButton Default;
    QMessageBox::StandardButton Escape;
    // Its centre lies on the centre of the primary screen's available area.
    bool Centred;
};

class TMessageBoxAnswerer {
public:
    // `answer` acts on the box, for example clicks one of its buttons.
    explicit TMessageBoxAnswerer(std::function<void(QMessageBox*)> answer);
    // Clicks the box's `button`.
    explicit TMessageBoxAnswerer(QMessageBox::StandardButton button);
    const std::optional<TShownBox>& Shown() const { return FShown; }

private:
    QTimer FTimer;
    std::function<void(QMessageBox*)> FAnswer;
    std::optional<TShownBox> FShown;
};
