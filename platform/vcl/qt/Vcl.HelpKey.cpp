#include "Vcl.HelpKey.hpp"

#include "Vcl.Controls.hpp"
#include "Vcl.Forms.hpp"

#include <QKeyEvent>
#include <QWidget>

namespace Vcl::Forms {

namespace {

class THelpKeyFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        // Key events reach the window object first and then the focused
        // widget; only the widget knows where the focus is.
        auto* focused = qobject_cast<QWidget*>(watched);
        if (!focused)
            return false;
        auto* control = Vcl::Controls::FindHelpControl(focused);
        if (!control)
            return false;
        RunHandler([control] {
            if (control->HelpType() == Vcl::Controls::THelpType::htKeyword)
                Application->HelpKeyword(control->HelpKeyword());
            else
                Application->HelpContext(control->HelpContext());
        });
        return true;
    }
};

}  // namespace

std::unique_ptr<QObject> CreateHelpKeyFilter() { return std::make_unique<THelpKeyFilter>(); }

}  // namespace Vcl::Forms
