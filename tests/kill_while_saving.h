#pragma once
// Kill tests of files that must never tear: a child process saves in a loop
// and is killed with SIGKILL at a chosen moment, often in the middle of a save.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace kill_testing {

// Forks; the child runs `saveLoop(report)`, calling report(i) after each save it
// finished (i counting up) and never returning. The child is killed after `wait`.
// Returns the last value reported before the kill (0 when none was).
template <class SaveLoop>
int KillWhileSaving(std::chrono::microseconds wait, SaveLoop saveLoop) {
    int reports[2];
    if (pipe(reports) != 0) {
        ADD_FAILURE() << "no pipe";
        return 0;
    }
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "no fork";
        return 0;
    }
    if (child == 0) {
        close(reports[0]);
        saveLoop([&](int i) {
            if (write(reports[1], &i, sizeof i) != sizeof i) _exit(2);
        });
        _exit(0);
    }
    close(reports[1]);
    std::this_thread::sleep_for(wait);
    kill(child, SIGKILL);
    int status = 0;
    EXPECT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFSIGNALED(status)) << "the saving process stopped by itself with status " << status;
    int lastSaved = 0;
    for (int saved = 0; read(reports[0], &saved, sizeof saved) == sizeof saved;) lastSaved = saved;
    close(reports[0]);
    return lastSaved;
}

}  // namespace kill_testing
