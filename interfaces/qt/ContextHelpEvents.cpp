#include "ContextHelpEvents.hpp"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWhatsThis>
#include <QWidget>

namespace Varnel::ContextHelpEvents {

namespace {

bool IsKey(const QEvent* event, Qt::KeyboardModifiers modifiers)
{
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_F1 && key->modifiers() == modifiers;
}

}  // namespace

TContextHelpEvents::TContextHelpEvents(TShowHelp show, QObject* parent) : QObject(parent), FShow(std::move(show))
{
    // Without an application there are no windows to answer in.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

TContextHelpEvents::~TContextHelpEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool TContextHelpEvents::eventFilter(QObject* watched, QEvent* event)
{
    // A key reaches the window object first and then the focused widget (or
    // the window's widget where none has the focus); only a widget says
    // whose help it is.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // F1 is also the key of "Help Contents"; a widget with help keeps it.
        if (IsKey(event, Qt::NoModifier) && HelpRouting::HelpFor(*widget)) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress:
        if (IsKey(event, Qt::NoModifier)) {
            // Holding the key down asks once.
            if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
                Show(widget, HelpRouting::HelpFor(*widget));
            return true;
        }
        if (IsKey(event, Qt::ShiftModifier)) {
            QWhatsThis::enterWhatsThisMode();
            return true;
        }
        return false;
    case QEvent::QueryWhatsThis:
        // The pointer shows over a widget whether a click there explains it.
        if (!HelpRouting::WhatsThisHelpFor(*widget))
            return false;
        event->accept();
        return true;
    case QEvent::WhatsThis:
        if (const auto help = HelpRouting::WhatsThisHelpFor(*widget)) {
            // The mode would take the clicks of a message box the request shows.
            event->accept();
            QWhatsThis::leaveWhatsThisMode();
            Show(widget, help);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TContextHelpEvents::Show(QWidget* asking, const std::optional<HelpRouting::THelp>& help) noexcept
{
    // The request reports its own failures; what is left, such as an
    // exception from a slot of the application's, must not enter Qt's event
    // loop either.
    try {
        FShow(asking, help);
    } catch (...) {
    }
}

}  // namespace Varnel::ContextHelpEvents
