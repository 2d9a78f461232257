// Changes 108 keys forever, flushing through flushIfDue with a fast clock, and prints each
// counter value right after it reached the file. The crash test kills it with SIGKILL.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "tests/engine/prefs/crash_child_values.h"

int main(int argc, char** argv) {
    using namespace rodovia;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PREFS_FILE\n", argv[0]);
        return 2;
    }
    Log log;
    auto store = PreferenceStore::open(argv[1], log);
    if (!store->isPersistent() || log.errorCount() != 0) return 3;

    std::vector<std::string> keys;
    for (int i = 0; i < crash_child::kFloatKeys; ++i) keys.push_back(crash_child::floatKey(i));

    int counter = store->getInt(crash_child::kCounterKey);
    double clock = 0.0;
    for (;;) {
        ++counter;
        store->setInt(crash_child::kCounterKey, counter);
        for (int i = 0; i < crash_child::kFloatKeys; ++i) {
            store->setFloat(keys[static_cast<size_t>(i)], crash_child::floatValue(counter, i));
        }
        // A quarter second per loop: one flush every fourth loop.
        clock += 0.25;
        store->flushIfDue(clock);
        if (store->pendingCount() == 0) {
            std::printf("%d\n", counter);
            std::fflush(stdout);
        }
    }
}
