#pragma once
// The orderly ways out that arrive as signals: SIGINT (Ctrl-C), SIGTERM (shutdown, kill) and
// SIGHUP (logout, terminal closed). The handler only records the signal; the frame loop asks
// quitSignal() between frames and leaves the way it does at the end of play (flush the saved
// game, then exit 0), since nothing else is safe inside a signal handler. A second quit
// signal ends the game at once (the saved game stays whole, its last second may be lost).
// SIGPIPE is ignored: a closed output is not a way out.
namespace rodovia {

void installQuitSignals();
// The last quit signal received, or 0.
[[nodiscard]] int quitSignal();
// "SIGTERM" for SIGTERM.
[[nodiscard]] const char* quitSignalName(int signal);

}  // namespace rodovia
