// A fresh temporary folder for each kernel test: it is the current folder
// and holds the Windows folder (PLATFORM_WINDOWS_DIR) while the test runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

// Isolates a test from process-wide state: the current folder and PLATFORM_WINDOWS_DIR are saved
// before they are changed and restored afterwards, so later tests in the same process see what was
// there before. The helpers take paths as given, so At() makes them absolute where a test changes
// the current folder. The Windows folder is only named here; Write() creates it when a test puts a
// file there.
class KernelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this must be a writable array.
        char tmpl[] = "/tmp/vdeck-kernel-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        oldCwd_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        const char* old = getenv("PLATFORM_WINDOWS_DIR");
        // Keeps an unset variable apart from one set to an empty string.
        hadWindowsDir_ = old != nullptr;
        if (old) oldWindowsDir_ = old;
        setenv("PLATFORM_WINDOWS_DIR", (dir_ + "/WINDOWS").c_str(), 1);
    }
    void TearDown() override {
        std::filesystem::current_path(oldCwd_);
        if (hadWindowsDir_) {
            setenv("PLATFORM_WINDOWS_DIR", oldWindowsDir_.c_str(), 1);
        } else {
            unsetenv("PLATFORM_WINDOWS_DIR");
        }
        std::error_code ec;
        // remove_all needs owner access to list and empty the folder, which a test may have taken
        // away.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir_, ec);
    }

    // The test folder's absolute path, with a relative name appended.
    std::string At(const std::string& rel = "") const {
        return rel.empty() ? dir_ : dir_ + "/" + rel;
    }

    static void Write(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The temporary stream closes at the end of this statement, so the bytes can be read back
        // on return.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

private:
    std::string dir_;
    std::filesystem::path oldCwd_;
    bool hadWindowsDir_ = false;
    std::string oldWindowsDir_;
};
