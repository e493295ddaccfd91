#pragma once
// A named pipe (FIFO) where a test wants one, for the roads that must never
// open it. Opening one to read waits for a writer: so that such a road fails
// its test instead of hanging it for ever, a thread of the pipe's own opens
// the writing end now and then, while the pipe object lives, and closes it at
// once; a reader caught waiting then goes on and meets the end of the data.
// Nobody reading, that open fails at once and nothing happens.
#include <QFile>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace TestSupport {

class NamedPipe {
public:
    explicit NamedPipe(const QString& path) : name_(QFile::encodeName(path))
    {
        made_ = ::mkfifo(name_.constData(), 0600) == 0;
        releaser_ = std::thread([this] { releaseReaders(); });
    }

    // The pipe itself stays.
    ~NamedPipe()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stop_.notify_all();
        releaser_.join();
    }

    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    bool made() const { return made_; }

    // Whether a named pipe is still what stands at the path (not followed).
    bool stillThere() const
    {
        struct stat status {};
        return ::lstat(name_.constData(), &status) == 0 && S_ISFIFO(status.st_mode);
    }

private:
    void releaseReaders()
    {
        std::unique_lock lock(mutex_);
        while (!stop_.wait_for(lock, std::chrono::milliseconds(500), [this] { return stopping_; })) {
            const int fd = ::open(name_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
    }

    QByteArray name_;
    bool made_ = false;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread releaser_;
};

} // namespace TestSupport
