// The desktop's channel folder taken before the user's first program, as
// anybody may where it lies in /tmp: the environment of a headless program
// with no runtime folder and a login session of the test's own, and in the
// desktop's folder's place a folder of another user (made as root) or a
// link to a folder of the test. Everything is put back, and the planted
// folder or link taken away, when it goes.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace planted_channel {

enum class Plant { TheirFolder, Link };

class PlantedChannel {
public:
    // `linkTarget`: where the link leads (a folder the test removes).
    PlantedChannel(Plant plant, const std::string& session, const std::string& linkTarget) {
        keep("PLATFORM_IPC_DIR", nullptr);
        keep("XDG_RUNTIME_DIR", nullptr);
        keep("XDG_SESSION_ID", session.c_str());
        keep("PLATFORM_BACKEND", "headless");
        path_ = "/tmp/vdeck-" + std::to_string(geteuid()) + "-session-" + session;
        std::error_code ec;
        if (plant == Plant::Link) {
            std::filesystem::create_directory_symlink(linkTarget, path_, ec);
            planted_ = !ec;
        } else if (geteuid() == 0 && std::filesystem::create_directory(path_, ec)) {
            constexpr uid_t kNobody = 65534;
            planted_ =
                chmod(path_.c_str(), 0777) == 0 && chown(path_.c_str(), kNobody, kNobody) == 0;
        }
    }
    ~PlantedChannel() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
        for (const Saved& v : saved_)
            if (v.had)
                setenv(v.name, v.value.c_str(), 1);
            else
                unsetenv(v.name);
    }
    PlantedChannel(const PlantedChannel&) = delete;
    PlantedChannel& operator=(const PlantedChannel&) = delete;

    // False when it could not be planted (another user's folder needs root).
    bool Planted() const { return planted_; }
    // The desktop's folder the programs would use.
    const std::string& Path() const { return path_; }
    // Sets (or, with null, removes) a variable of the environment until the
    // plant goes.
    void Keep(const char* name, const char* value) { keep(name, value); }

private:
    void keep(const char* name, const char* value) {
        const char* old = getenv(name);
        saved_.push_back({name, old ? old : "", old != nullptr});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    struct Saved {
        const char* name;
        std::string value;
        bool had;
    };
    std::vector<Saved> saved_;
    std::string path_;
    bool planted_ = false;
};

}  // namespace planted_channel
