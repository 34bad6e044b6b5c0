// The Contacts window: a name and an e-mail address, each box with help of
// its own, and a Help menu.
#pragma once

#include <QMainWindow>

class QLineEdit;

namespace Varnel::HelpClient {
class THelpClient;
}

class ContactsWindow : public QMainWindow {
public:
    ContactsWindow();

private:
    QLineEdit* nameEdit;
    QLineEdit* emailEdit;
    Varnel::HelpClient::THelpClient* help;
};
