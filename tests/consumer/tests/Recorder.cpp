// Stands in for the viewer program: appends the parameter string it was
// started with, and a line end, to requests.txt in its working directory.
// Like the viewer, a start that shows help keeps running until help is
// closed, here until a close request is recorded (ten seconds at most), so
// that the application always ends while its viewer still runs and closes
// the help it showed.
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

bool IsClose(const std::string& request)
{
    const std::string close = " close";
    return request.size() >= close.size() && request.compare(request.size() - close.size(), close.size(), close) == 0;
}

bool CloseRecorded()
{
    std::ifstream record("requests.txt");
    for (std::string line; std::getline(record, line);)
        if (IsClose(line))
            return true;
    return false;
}

}  // namespace

int main(int argc, char* argv[])
{
    const std::string request = argc > 1 ? argv[1] : "";
    {
        std::ofstream record("requests.txt", std::ios::app);
        record << request << '\n';
        if (!record)
            return 1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!IsClose(request) && !CloseRecorded() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return 0;
}
