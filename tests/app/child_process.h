/*
 * Starts the executable with posix_spawn, sends its output to a log file and turns the way it
 * ended into one int. A test calls runGame to spawn and wait in one go, or spawnGame and later
 * waitGame when it must act on the child in between. Each spawned pid has to be waited for, or it
 * stays a zombie while the test runs.
 */
#pragma once
// Runs the game's executable as a child process, as a player's launches would.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace rodovia::testing {

inline pid_t spawnGame(const std::vector<std::string>& args, const std::string& logPath) {
    std::vector<std::string> all = {RODOVIA_EXE};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of `all`, which must not change or go away before the
    // spawn.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The actions run in order: descriptor 2 copies 1 only after 1 has become the log.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, RODOVIA_EXE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Exit code, or -signal when it was killed.
inline int waitGame(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1000;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? -WTERMSIG(status) : -1000;
}

inline int runGame(const std::vector<std::string>& args, const std::string& logPath) {
    pid_t pid = spawnGame(args, logPath);
    return pid < 0 ? -1000 : waitGame(pid);
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::filesystem::path freshDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("rodovia-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace rodovia::testing
