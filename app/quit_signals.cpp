#include "app/quit_signals.h"

#include <signal.h>

#include <atomic>

namespace rodovia {

namespace {

std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void onQuitSignal(int signal) {
    received.store(signal, std::memory_order_relaxed);
    // Only the first quit signal waits for the frame's end; any second one ends the game now,
    // which is what a player means who asks twice of a game stuck in a frame.
    for (int quit : {SIGINT, SIGTERM, SIGHUP}) ::signal(quit, SIG_DFL);
}

extern "C" void onBrokenPipe(int /*signal*/) {}

}  // namespace

void installQuitSignals() {
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // system calls go on; the frame loop looks at the flag
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    // A reader of the step reports that goes away (`| head`) is no reason to end play unsaved:
    // the writes fail instead, and the game plays on. Caught rather than ignored, so that a
    // program the game starts (the address handler) gets the usual SIGPIPE.
    struct sigaction brokenPipe {};
    brokenPipe.sa_handler = onBrokenPipe;
    sigemptyset(&brokenPipe.sa_mask);
    brokenPipe.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &brokenPipe, nullptr);
}

int quitSignal() { return received.load(std::memory_order_relaxed); }

const char* quitSignalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

}  // namespace rodovia
