// A stand-in for a sibling program that talks back over the channel, as the
// furniture program does when it closes and the estimator when its sheet
// closes: copied into a test's program folder under a sibling's name (or
// anywhere else), it waits while NAME.HOLD exists beside it (a minute at
// most), then broadcasts each registered message named in NAME.SAY beside
// itself (one a line: the name, then, after a tab, the wParam: a number, or
// "self" for its own process id; 0 without), then writes NAME.DONE beside
// itself (how many it could send) and ends.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "windows.h"

int main() {
    std::string self(4096, '\0');
    ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (n <= 0) return 2;
    self.resize(static_cast<size_t>(n));
    const std::string hold = self + ".HOLD";
    for (int waited = 0; waited < 60000 && access(hold.c_str(), F_OK) == 0; waited += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream say(self + ".SAY");
    int told = 0;
    for (std::string line; std::getline(say, line);) {
        const size_t tab = line.find('\t');
        const std::string name = line.substr(0, tab);
        const std::string value = tab == std::string::npos ? "" : line.substr(tab + 1);
        const WPARAM wParam = value == "self"
                                  ? static_cast<WPARAM>(getpid())
                                  : static_cast<WPARAM>(std::strtoull(value.c_str(), nullptr, 10));
        if (!name.empty())
            told += PostMessageA(HWND_BROADCAST, RegisterWindowMessageA(name.c_str()), wParam, 0)
                        ? 1
                        : 0;
    }
    // Whole when it appears: written aside, then renamed.
    std::ofstream(self + ".DONE.PART") << told << '\n';
    return rename((self + ".DONE.PART").c_str(), (self + ".DONE").c_str()) == 0 ? 0 : 3;
}
