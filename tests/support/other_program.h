// Another program on the test's folder, run in a child process of the test:
// it starts when the test lets it, does its work, and tells the test over a
// pipe how its work went.
#pragma once

#include <functional>

#include <sys/types.h>

class OtherProgram {
public:
    // What its wait for a folder another program holds does: waits until
    // the test finishes it, or gives up at once (as a wait that may not
    // block).
    enum AtAHeldFolder { Waits, GivesUp };

    // Forks the program; work runs in it once the test starts it and is
    // true when it succeeded. The program exits with 0 when it did.
    OtherProgram(std::function<bool()> work, AtAHeldFolder at_a_held_folder);
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // The program and its pipes are made.
    bool running() const { return pid_ > 0; }

    // Lets the program start and waits for its word: 'W' when it found the
    // folder held (one that waits tells it at once, and waits on), else,
    // with its work over, 'S' when the work succeeded and 'F' when not; 0
    // when it ended without a word.
    char start();

    // Ends its wait for the folder, if it waits, and waits for it to end:
    // true when it exited with 0. The pipes are closed first, so that a
    // program never started ends too instead of waiting for the test.
    bool finish();

private:
    pid_t pid_ = -1;
    int go_ = -1, told_ = -1, done_ = -1;  // the test's ends of the pipes
};
