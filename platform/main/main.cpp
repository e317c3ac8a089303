// The process entry: records the arguments, opens the display and calls the
// program's WinMain with the command line after the program name.
#include <cstdio>
#include <string>

#include "windows.h"

namespace plat::runtime {
void SetArgs(int argc, char** argv);
const std::string& CommandLine();
bool OpenDisplay(std::string& error);
void Shutdown();
}  // namespace plat::runtime

int main(int argc, char** argv) {
    plat::runtime::SetArgs(argc, argv);
    std::string error;
    if (!plat::runtime::OpenDisplay(error)) {
        std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "program", error.c_str());
        return 1;
    }
    std::string cmd = plat::runtime::CommandLine();
    int rc = WinMain(GetModuleHandleA(nullptr), nullptr, cmd.data(), SW_SHOWDEFAULT);
    plat::runtime::Shutdown();
    return rc;
}
