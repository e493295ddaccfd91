#pragma once
// fdatasync() that fails on demand, as a disk that fails or a network or FUSE
// folder that reports a full disk only there would. A program that uses this
// gets an fdatasync() of its own, which takes the C library's place for every
// caller in the process, Qt included, and passes the calls on to it while no
// FailingSync lives.
namespace TestSupport {

class FailingSync {
public:
    // The first `failures` calls fail with error (an errno value), or all of
    // them when failures is negative; the others are passed on.
    explicit FailingSync(int error, int failures = -1);
    ~FailingSync();
    FailingSync(const FailingSync&) = delete;
    FailingSync& operator=(const FailingSync&) = delete;

    // The calls made while this lives, failed or not.
    int calls() const;
};

} // namespace TestSupport
