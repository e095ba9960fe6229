// fork and exec with everything the child needs prepared before the fork:
// the sketch has threads by then, so the child calls only what is safe
// after a fork.
#include "PhoneRemoteChild.h"

#include <signal.h>     // Required for: kill(), SIGTERM, SIGKILL
#include <sys/prctl.h>  // Required for: prctl(), PR_SET_PDEATHSIG
#include <sys/wait.h>   // Required for: waitpid()
#include <unistd.h>     // Required for: fork(), execve(), access(), readlink()

#include <cerrno>
#include <chrono>
#include <cstdlib>  // Required for: std::getenv()
#include <cstring>  // Required for: std::strerror(), std::strncmp()
#include <thread>
#include <vector>

extern char** environ;

namespace {

// The sketch's notify socket and watchdog are its own: phone-remote must not
// speak for it.
bool isServiceVariable(const char* entry) {
    return std::strncmp(entry, "NOTIFY_SOCKET=", 14) == 0 || std::strncmp(entry, "WATCHDOG_", 9) == 0;
}

std::string programBesideUs() {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        std::string path(self, static_cast<size_t>(length));
        path = path.substr(0, path.rfind('/') + 1) + "phone-remote";
        if (access(path.c_str(), X_OK) == 0) {
            return path;
        }
    }
    return "";
}

std::string programOnPath() {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = (dir.empty() ? "." : dir) + "/phone-remote";
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return "";
}

}  // namespace

PhoneRemoteChild::~PhoneRemoteChild() { stop(); }

std::string PhoneRemoteChild::start(int sketchPort, int oscQueryPort) {
    std::string program = programBesideUs();
    if (program.empty()) {
        program = programOnPath();
    }
    if (program.empty()) {
        return "phone-remote was not found beside particles or on PATH";
    }
    const std::string to = "127.0.0.1:" + std::to_string(sketchPort);
    const std::string controls = oscQueryPort == 0 ? "off" : "127.0.0.1:" + std::to_string(oscQueryPort);
    std::vector<std::string> args = {program, "--keep-token", "--to", to, "--oscquery", controls};
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e != nullptr; ++e) {
        if (!isServiceVariable(*e)) {
            envp.push_back(*e);
        }
    }
    envp.push_back(nullptr);
    const pid_t parent = getpid();

    const pid_t child = fork();
    if (child < 0) {
        return std::string("cannot start phone-remote: ") + std::strerror(errno);
    }
    if (child == 0) {
        // Ends with the sketch even when the sketch is killed outright (the
        // watchdog's SIGABRT, a crash), unless the sketch is already gone.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) {
            _exit(1);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    pid = child;
    return "";
}

void PhoneRemoteChild::stop() {
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid = -1;
}
