/*
 * Handles the key presses that concern the list and returns false for other events, which the
 * caller then leaves to the line edit.
 */
#include "ListKeys.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace Brivex {

bool RouteListKeys(QEvent* event, QWidget* list, const std::function<void()>& open)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    switch (static_cast<const QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        open();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Delivered before the call returns, and the list need not have the focus for it.
        QApplication::sendEvent(list, event);
        return true;
    default:
        return false;
    }
}

}  // namespace Brivex
