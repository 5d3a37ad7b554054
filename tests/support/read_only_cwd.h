// The current directory made read-only for a test's scope.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

// The current directory made read-only for the scope, the test running as an
// ordinary user meanwhile so that even a run by root is refused its writes.
class ReadOnlyCwd {
public:
    ReadOnlyCwd()
    {
        chmod(".", 0555);
        if (geteuid() == 0)
            switched_ = seteuid(65534) == 0;
        usable_ = geteuid() != 0;
    }
    ~ReadOnlyCwd()
    {
        if (switched_)
            (void)seteuid(0);
        chmod(".", 0755);
    }
    ReadOnlyCwd(const ReadOnlyCwd&) = delete;
    ReadOnlyCwd& operator=(const ReadOnlyCwd&) = delete;
    bool usable() const { return usable_; }

private:
    bool switched_ = false;
    bool usable_ = false;
};
