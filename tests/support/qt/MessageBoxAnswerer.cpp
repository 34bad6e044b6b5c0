/*
 * Polls the program's top-level widgets from a timer, which keeps firing inside a modal box's own
 * event loop, so a box can be answered while the code that opened it still waits. The first
 * visible message box is described in FShown and then handed to FAnswer.
 */
#include "MessageBoxAnswerer.hpp"

#include <QApplication>
#include <QPushButton>
#include <QScreen>

TMessageBoxAnswerer::TMessageBoxAnswerer(std::function<void(QMessageBox*)> answer) : FAnswer(std::move(answer))
{
    FTimer.setInterval(10);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible())
                continue;
            // Stopped first, so that one object answers one box even if the answer opens another.
            FTimer.stop();
            const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
            FShown = TShownBox{box->windowTitle(),
                               box->text(),
                               box->icon(),
                               box->standardButtons(),
                               box->standardButton(box->defaultButton()),
                               box->standardButton(box->escapeButton()),
                               (box->frameGeometry().center() - screenCentre).manhattanLength() <= 2};
            // Comes after the record is taken, since the answer may close the box.
            FAnswer(box);
            return;
        }
    });
    FTimer.start();
}

TMessageBoxAnswerer::TMessageBoxAnswerer(QMessageBox::StandardButton button)
    : TMessageBoxAnswerer([button](QMessageBox* box) { box->button(button)->click(); })
{
}
