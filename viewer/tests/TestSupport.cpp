#include "TestSupport.hpp"

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace TestSupport {

TTempDir::TTempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "pellbrook-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    FPath = pattern;
}

TTempDir::~TTempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
}

String TTempDir::File(const std::string& name) const
{
    std::ofstream(FPath / name).put('x');
    return U(name);
}

TScopedEnv::TScopedEnv(const char* name, const std::optional<std::string>& value) : FName(name)
{
    if (const char* old = std::getenv(name))
        FOld = old;
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

TScopedEnv::~TScopedEnv()
{
    if (FOld)
        ::setenv(FName.c_str(), FOld->c_str(), 1);
    else
        ::unsetenv(FName.c_str());
}

TLaunchRecorder::TLaunchRecorder()
{
    FPrevious = System::Process::SetProgramStarter([this](const String& program, const String& parameters) {
        if (FailWith)
            return FailWith;
        Launches.push_back({program, parameters});
        return std::optional<String>();
    });
}

TLaunchRecorder::~TLaunchRecorder() { System::Process::SetProgramStarter(std::move(FPrevious)); }

std::vector<String> TLaunchRecorder::Parameters() const
{
    std::vector<String> out;
    for (const auto& launch : Launches)
        out.push_back(launch.Parameters);
    return out;
}

TFreshViewer::TFreshViewer()
    : FSavedViewer(Vcl::VarnelHelpViewer::HelpViewer), FSavedIntf(Vcl::VarnelHelpViewer::HelpViewerIntf),
      FViewer(new Vcl::VarnelHelpViewer::TVarnelHelpViewer)
{
}

TFreshViewer::~TFreshViewer()
{
    Vcl::VarnelHelpViewer::HelpViewerIntf = FSavedIntf;
    FViewer = nullptr;
    Vcl::VarnelHelpViewer::HelpViewer = FSavedViewer;
}

std::vector<String> Texts(const System::Classes::TStringList& list)
{
    std::vector<String> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list[i]);
    return out;
}

int CountOpenDescriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count - 1;  // the iterator's own
}

int CountZombieChildren()
{
    const pid_t self = ::getpid();
    int zombies = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // pid (comm) state ppid ...; comm may hold blanks and parentheses.
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == self && state == 'Z')
            ++zombies;
    }
    return zombies;
}

pid_t Spawn(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + program);
    return pid;
}

int WaitForExit(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1000;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace TestSupport
