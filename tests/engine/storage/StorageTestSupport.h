#pragma once

// Helpers for the storage tests: whole files, things that are not regular files, turning a
// hang into a failure, child processes that start together, and acting as an ordinary user
// when the tests run as root.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace storage_test {

inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void Put(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

inline void MakeFifo(const std::filesystem::path& p) {
    ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0) << std::strerror(errno);
}

// A folder, with something in it.
inline void MakeFolder(const std::filesystem::path& p) { std::filesystem::create_directories(p / "inside"); }

// A socket file bound at `p` (left behind once the socket is closed).
inline void MakeSocket(const std::filesystem::path& p) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(p.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, p.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    ::close(fd);
}

// Ends the whole test program (a failure) if the scope is not left in `seconds`: a test of
// "never waits forever" must not wait forever when it fails.
class Watchdog {
public:
    explicit Watchdog(unsigned seconds) { ::alarm(seconds); }
    ~Watchdog() { ::alarm(0); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
};

// Runs each body in a child process of its own, all released at the same moment, and
// returns their exit codes (a child killed by a signal gives 128 + the signal).
inline std::vector<int> RunTogether(const std::vector<std::function<int()>>& bodies) {
    int gate[2];
    if (::pipe(gate) != 0) return {};
    std::vector<pid_t> children;
    for (const auto& body : bodies) {
        pid_t child = ::fork();
        if (child == 0) {
            ::close(gate[1]);
            char c;
            // The parent closing its end opens the gate.
            while (::read(gate[0], &c, 1) < 0 && errno == EINTR) continue;
            ::_exit(body());
        }
        children.push_back(child);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    std::vector<int> codes;
    for (pid_t child : children) {
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child) {
            codes.push_back(-1);
            continue;
        }
        codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    return codes;
}

// While alive, file permissions apply to this process even when it runs as root: its
// effective user becomes an ordinary one ("nobody").
class AsOrdinaryUser {
public:
    AsOrdinaryUser() : wasRoot_(::geteuid() == 0) {
        if (wasRoot_) dropped_ = ::seteuid(kNobody) == 0;
    }
    ~AsOrdinaryUser() {
        if (dropped_) (void)!::seteuid(0);
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;
    // False when permissions still do not apply (root that could not drop its rights).
    bool active() const { return !wasRoot_ || dropped_; }

private:
    static constexpr uid_t kNobody = 65534;
    bool wasRoot_;
    bool dropped_ = false;
};

}  // namespace storage_test
