// Stands in for the viewer program: appends the parameter string it was
// started with, and a line end, to requests.txt in its working directory.
#include <fstream>

int main(int argc, char* argv[])
{
    std::ofstream record("requests.txt", std::ios::app);
    record << (argc > 1 ? argv[1] : "") << '\n';
    return record ? 0 : 1;
}
