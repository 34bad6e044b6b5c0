// HelpWidgetsProgram VIEWER HELPFILE: an application on the help layer alone,
// linked as an application links it, naming nothing of the bridge beneath:
// shows the table of contents of HELPFILE with VIEWER and ends.
#include "Varnel.HelpClient.hpp"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (argc != 3)
        return 2;
    QApplication application(argc, argv);
    Varnel::HelpClient::THelpClient help;
    help.SetShowsErrors(false);
    help.SetViewerProgram(QString::fromLocal8Bit(argv[1]));
    help.SetHelpFile(QString::fromLocal8Bit(argv[2]));
    return help.ShowContents() ? 0 : 1;
}
