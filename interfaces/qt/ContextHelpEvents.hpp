// The keys and clicks that ask for help in every window of the application:
// F1, Shift+F1 and the click of "What's This?" mode.
#pragma once

#include "HelpRouting.hpp"

#include <QObject>

#include <functional>
#include <optional>

class QWidget;

namespace Varnel::ContextHelpEvents {

// Asks for the help of `asking`; none for the table of contents.
using TShowHelp = std::function<void(QWidget* asking, const std::optional<HelpRouting::THelp>& help)>;

// Filters the application's events while it lives; the newest takes the keys.
class TContextHelpEvents : public QObject {
public:
    TContextHelpEvents(TShowHelp show, QObject* parent);
    ~TContextHelpEvents() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show(QWidget* asking, const std::optional<HelpRouting::THelp>& help) noexcept;

    TShowHelp FShow;
};

}  // namespace Varnel::ContextHelpEvents
