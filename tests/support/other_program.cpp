/*
 * Runs a piece of work in a forked child and reports its outcome over three pipes. go lets the
 * child start, told carries its one-byte word back, and done releases a child waiting at a held
 * folder. The child installs a write-step hook that acts at the wait step: it either returns
 * EWOULDBLOCK at once, or tells 'W' and blocks on done. finish always closes every pipe before it
 * waits for the child, so a child still blocked on go reads end-of-file and exits.
 */
#include "support/other_program.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/save_set.h"

namespace {

// One byte to fd, a closed reader not ending the test by its signal.
void send(int fd, char c)
{
    // SIGPIPE is ignored only around the write. Writing to a child that has already exited then
    // fails with an error instead of killing the test process, and the previous handler is
    // restored afterwards.
    const auto old_pipe = std::signal(SIGPIPE, SIG_IGN);
    (void)!write(fd, &c, 1);
    std::signal(SIGPIPE, old_pipe);
}

void close_fd(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

}  // namespace

OtherProgram::OtherProgram(std::function<bool()> work, AtAHeldFolder at_a_held_folder)
{
    int go[2], told[2], done[2];
    if (pipe(go) != 0)
        return;
    if (pipe(told) != 0) {
        close(go[0]);
        close(go[1]);
        return;
    }
    if (pipe(done) != 0) {
        for (int fd : {go[0], go[1], told[0], told[1]})
            close(fd);
        return;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(go[1]);
        close(told[0]);
        close(done[1]);
        char c = 0;
        // A closed go pipe reads end-of-file and ends the child with status 2. This happens when
        // finish runs before start.
        if (read(go[0], &c, 1) != 1)
            _exit(2);
        const bool waits = at_a_held_folder == Waits;
        bool waited = false;
        plat::set_write_step_hook([&](const std::string&, plat::WriteStep step) {
            if (step != plat::WriteStep::wait)
                return 0;
            if (!waits) {
                waited = true;
                return EWOULDBLOCK;
            }
            if (!waited) {
                waited = true;
                char d = 0;
                (void)!write(told[1], "W", 1);
                (void)!read(done[0], &d, 1);
            }
            return 0;
        });
        const bool ok = work();
        // A waiting child has already sent 'W'. Otherwise the single word is sent now, and it is
        // 'W' when a give-up wait occurred.
        if (!(waits && waited)) {
            const char outcome = waited ? 'W' : ok ? 'S' : 'F';
            (void)!write(told[1], &outcome, 1);
        }
        // Output is flushed by hand because _exit skips the normal exit-time cleanup.
        std::fflush(nullptr);
        _exit(ok ? 0 : 1);
    }
    close(go[0]);
    close(told[1]);
    close(done[0]);
    go_ = go[1];
    told_ = told[0];
    done_ = done[1];
    // fork failed, so the pipes are closed and pid_ stays -1. running() is then false and start
    // returns 0.
    if (pid < 0) {
        close_fd(go_);
        close_fd(told_);
        close_fd(done_);
        return;
    }
    pid_ = pid;
}

OtherProgram::~OtherProgram()
{
    finish();
}

char OtherProgram::start()
{
    if (go_ < 0)
        return 0;
    send(go_, 'g');
    char word = 0;
    return read(told_, &word, 1) == 1 ? word : 0;
}

bool OtherProgram::finish()
{
    if (done_ >= 0)
        send(done_, 'd');
    close_fd(go_);
    close_fd(told_);
    close_fd(done_);
    if (pid_ <= 0)
        return false;
    int status = 0;
    const pid_t ended = waitpid(pid_, &status, 0);
    pid_ = -1;
    return ended > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
