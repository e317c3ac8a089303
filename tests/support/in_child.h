// Runs a piece of a test in a forked child process that first takes
// conditions of its own that the rest of the test must not have (a mount
// namespace, another user's ids). What the piece returns comes back as text.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

// What `piece` returned, run in a child after `prepare` succeeded there;
// none when it failed (the machine cannot give the child those conditions).
inline std::optional<std::string> InChild(const std::function<bool()>& prepare,
                                          const std::function<std::string()>& piece) {
    int answer[2];
    if (pipe(answer) != 0) return std::nullopt;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        close(answer[0]);
        if (!prepare()) _exit(2);
        const std::string text = piece();
        const bool sent = write(answer[1], text.data(), text.size()) == ssize_t(text.size());
        _exit(sent ? 0 : 3);
    }
    close(answer[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(answer[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    close(answer[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "(the piece ended with status " + std::to_string(status) + ")";
    return text;
}

// What `piece` returned, run as the user `uid` of the group `gid` alone:
// what another user may do, for tests that run as root. None when the tests
// do not run as root, who alone may become another user.
inline std::optional<std::string> AsUser(uid_t uid, gid_t gid,
                                         const std::function<std::string()>& piece) {
    if (geteuid() != 0) return std::nullopt;
    return InChild(
        [&] { return setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0; }, piece);
}
