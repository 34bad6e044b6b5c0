#include "ContactsWindow.hpp"

#include "Varnel.HelpClient.hpp"
#include "Varnel.WidgetHelp.hpp"

#include <QAction>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QWhatsThis>

using Varnel::WidgetHelp::SetHelpContext;
using Varnel::WidgetHelp::SetHelpKeyword;

ContactsWindow::ContactsWindow()
{
    setWindowTitle(tr("Contacts"));
    auto* form = new QWidget;
    auto* layout = new QFormLayout(form);
    nameEdit = new QLineEdit;
    emailEdit = new QLineEdit;
    // Each label names its box, for the keyboard (Alt+N, Alt+E) and for
    // screen readers.
    layout->addRow(tr("&Name:"), nameEdit);
    layout->addRow(tr("&E-mail:"), emailEdit);
    setCentralWidget(form);
    resize(420, 220);

    // F1 in the name box shows the page of context 1001, in the e-mail box
    // the place "format" on the page email.html; anywhere else the window's.
    SetHelpContext(this, 1000);
    SetHelpContext(nameEdit, 1001);
    SetHelpKeyword(emailEdit, "email#format");

    // The viewer of the brivex package and help/contacts.varnel beside the
    // program; the help window opens beside this one.
    help = new Varnel::HelpClient::THelpClient(this);
    help->SetPlaceBeside(this);

    QAction* quit = menuBar()->addMenu(tr("&File"))->addAction(tr("&Quit"));
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    QMenu* helpMenu = menuBar()->addMenu(tr("&Help"));
    helpMenu->addAction(help->CreateContentsAction(helpMenu));
    // Shift+F1, then a click on a box, shows that box's help.
    helpMenu->addAction(QWhatsThis::createAction(helpMenu));
}
