// A stand-in for a sibling program in the tests: copied into a test's
// program folder under the sibling's name, it appends the argument vector it
// was started with to NAME.ARGS beside itself (each argument ended by a zero
// byte, each start by a line break), then, while NAME.HOLD exists beside it,
// keeps running (at most a minute), so that a test decides when it ends.
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    std::string self(4096, '\0');
    ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (n <= 0) return 2;
    self.resize(static_cast<size_t>(n));
    {
        std::ofstream out(self + ".ARGS", std::ios::binary | std::ios::app);
        for (int i = 0; i < argc; ++i) out << argv[i] << '\0';
        out << '\n';
    }
    const std::string hold = self + ".HOLD";
    for (int waited = 0; waited < 60000 && access(hold.c_str(), F_OK) == 0; waited += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 0;
}
