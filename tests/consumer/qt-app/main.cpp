// The Contacts program: one window, with help for each of its boxes.
#include "ContactsWindow.hpp"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    ContactsWindow window;
    window.show();
    return application.exec();
}
