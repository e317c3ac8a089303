// A stand-in for a sibling program that talks back over the channel, as the
// furniture program does when it closes: copied into a test's program folder
// under a sibling's name (or anywhere else), it broadcasts each registered
// message named in NAME.SAY beside itself (one a line), then writes
// NAME.DONE beside itself (how many it could send) and ends.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "windows.h"

int main() {
    std::string self(4096, '\0');
    ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (n <= 0) return 2;
    self.resize(static_cast<size_t>(n));
    std::ifstream say(self + ".SAY");
    int told = 0;
    for (std::string name; std::getline(say, name);)
        if (!name.empty())
            told +=
                PostMessageA(HWND_BROADCAST, RegisterWindowMessageA(name.c_str()), 0, 0) ? 1 : 0;
    // Whole when it appears: written aside, then renamed.
    std::ofstream(self + ".DONE.PART") << told << '\n';
    return rename((self + ".DONE.PART").c_str(), (self + ".DONE").c_str()) == 0 ? 0 : 3;
}
