/*
 * Gives controls one interface for name, bounds, text, state and tab order, and finds the control
 * that answers F1. Nearly everything goes through WidgetOf, which casts a control sideways to the
 * Qt widget that is part of the same object, so the state lives in Qt. The tab number is the
 * exception: it is kept in FTabOrder, and Qt's focus chain is derived from it.
 */
#include "Vcl.Controls.hpp"

#include "Vcl.HelpKey.hpp"

#include <QAbstractButton>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace Vcl::Controls {

namespace {

// Every control is also the Qt widget of its kind.
QWidget* WidgetOf(const TControl* control) { return dynamic_cast<QWidget*>(const_cast<TControl*>(control)); }

}  // namespace

// Qt destroys the widget and its children.
TControl::~TControl() = default;

String TControl::Name() const { return WidgetOf(this)->objectName().toStdU16String(); }

void TControl::SetName(const String& value) { WidgetOf(this)->setObjectName(QString::fromStdU16String(value)); }

void TControl::SetBounds(int Left, int Top, int Width, int Height)
{
    WidgetOf(this)->setGeometry(Left, Top, Width, Height);
}

String TControl::Text() const
{
    const QWidget* widget = WidgetOf(this);
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text().toStdU16String();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().toStdU16String();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text().toStdU16String();
    // What is none of these kinds, such as a form, has its window title as text; SetText follows
    // the same order of kinds.
    return widget->windowTitle().toStdU16String();
}

void TControl::SetText(const String& value)
{
    QWidget* widget = WidgetOf(this);
    const QString text = QString::fromStdU16String(value);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else
        widget->setWindowTitle(text);
}

bool TControl::Enabled() const { return WidgetOf(this)->isEnabled(); }

void TControl::SetEnabled(bool value) { WidgetOf(this)->setEnabled(value); }

// Qt keeps a chain rather than numbers, so the chain is made again from the
// numbers of the control and its siblings.
void TControl::SetTabOrder(int value)
{
    // Stored before the parent check, so a control without a parent still keeps its number.
    FTabOrder = value;
    QWidget* parent = WidgetOf(this)->parentWidget();
    if (!parent)
        return;
    std::vector<TControl*> ordered;
    // Children that are not controls, and controls with a negative number, stay out of the chain
    // made here.
    for (QObject* child : parent->children())
        if (auto* control = dynamic_cast<TControl*>(child); control && control->TabOrder() >= 0)
            ordered.push_back(control);
    // Equal numbers keep the order of the parent's child list: A=2, B=0, C=0 sorts to B, C, A, and
    // the loop below links B to C, then C to A.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (std::size_t i = 1; i < ordered.size(); ++i)
        QWidget::setTabOrder(WidgetOf(ordered[i - 1]), WidgetOf(ordered[i]));
}

TControlHelp* FindHelpControl(QWidget* focused)
{
    for (QWidget* control = focused; control; control = control->parentWidget()) {
        if (auto* help = dynamic_cast<TControlHelp*>(control); help && help->HasOwnHelp())
            return help;
        // Tested after the help check, so the window's own help counts, but the search never
        // climbs to the window that owns it.
        if (control->isWindow())
            break;
    }
    return nullptr;
}

}  // namespace Vcl::Controls
