#include "engine/net/open_address.h"

#include "engine/core/text_file.h"
#include "engine/net/web_address.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;
#else
#include <SDL.h>
#endif

namespace rodovia {

namespace {

#if defined(__linux__) && !defined(__ANDROID__)
// The handler is started directly: its one argument is the address, and no shell sees it. The
// platform's own launcher in SDL reports success even when no handler exists, so it is not used.
OpenAddressResult launch(const std::string& address,
                         std::function<void(std::string)> onHandlerFailure) {
    std::string program = kDesktopAddressHandler;
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        return {"no program to open it (" + program + ": " + std::strerror(rc) + "): " + address};
    }
    // Waited for on a thread of its own: a handler may run for as long as the browser does.
    std::thread([pid, address, program, report = std::move(onHandlerFailure)] {
        int status = 0;
        pid_t done = -1;
        do {
            done = waitpid(pid, &status, 0);
        } while (done < 0 && errno == EINTR);
        if (done != pid || !report) return;
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            report(program + " could not open " + address + " (exit status " +
                   std::to_string(WEXITSTATUS(status)) + ")");
        } else if (WIFSIGNALED(status)) {
            report(program + " stopped by signal " + std::to_string(WTERMSIG(status)) +
                   " while opening " + address);
        }
    }).detach();
    return {};
}
#else
OpenAddressResult launch(const std::string& address, std::function<void(std::string)>) {
    if (SDL_OpenURL(address.c_str()) != 0) {
        return {"could not open " + address + ": " + SDL_GetError()};
    }
    return {};
}
#endif

}  // namespace

OpenAddressResult openAddress(std::string_view address,
                              std::function<void(std::string)> onHandlerFailure) {
    if (std::string refused = checkOpenableAddress(address); !refused.empty()) {
        return {refused + ": " + printable(address)};
    }
    return launch(std::string(address), std::move(onHandlerFailure));
}

}  // namespace rodovia
