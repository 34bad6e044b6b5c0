// An application on the bridge that asks for help and ends at once, as one
// that quits right after F1 does: it may end before the viewer program it
// started holds its presence. Usage:
//   AskForHelpAndEnd VIEWER HELPFILE
// This process collects what the application leaves behind: it runs the
// application in a child, and exits 0 once the application and every viewer
// program it started have ended. A viewer left showing help never ends, so
// then SIGALRM ends this process after 20 s. The viewer programs find the
// application's process id in ASKING_APPLICATION_PID.
#include "System.HelpIntfs.hpp"
#include "System.SysUtils.hpp"
#include "Vcl.VarnelHelpViewer.hpp"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3 || ::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0)
        return 2;
    const pid_t application = ::fork();
    if (application < 0)
        return 2;
    if (application == 0) {
        ::setenv("ASKING_APPLICATION_PID", std::to_string(::getpid()).c_str(), 1);
        Vcl::VarnelHelpViewer::HelpViewer->SetViewerApp(System::SysUtils::Utf16(argv[1]));
        System::Ref<System::HelpIntfs::IHelpSystem> helpSystem;
        System::HelpIntfs::GetHelpSystem(helpSystem);
        helpSystem->ShowContextHelp(5, System::SysUtils::Utf16(argv[2]));
        return 0;  // the bridge's module ends with the program
    }
    ::alarm(20);
    while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
    }
    ::_exit(errno == ECHILD ? 0 : 2);
}
