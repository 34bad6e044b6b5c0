// Typing in a line edit above a list: Enter opens the list's current entry,
// and the keys that move through a list move that list, so that the user
// never has to leave the line to choose.
#pragma once

#include <functional>

class QEvent;
class QWidget;

namespace Brivex {

// True when `event` was such a key and has been handled.
bool RouteListKeys(QEvent* event, QWidget* list, const std::function<void()>& open);

}  // namespace Brivex
