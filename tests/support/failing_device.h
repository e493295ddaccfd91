#pragma once
// A device that holds the given bytes and fails on demand: reading or writing
// past failAt bytes returns an error, as a disk or a network file system that
// fails partway would.
#include <QByteArray>
#include <QIODevice>

namespace TestSupport {

class FailingDevice final : public QIODevice {
public:
    FailingDevice(QByteArray bytes, qint64 failAt) : bytes_(std::move(bytes)), failAt_(failAt) {}

    qint64 size() const override { return bytes_.size(); }
    QByteArray written() const { return written_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 at = pos();
        if (at >= bytes_.size())
            return 0;
        if (at >= failAt_) {
            setErrorString(QStringLiteral("read failed on demand"));
            return -1;
        }
        const qint64 count = std::min({maxSize, bytes_.size() - at, failAt_ - at});
        std::copy_n(bytes_.constData() + at, count, data);
        return count;
    }

    qint64 writeData(const char* data, qint64 maxSize) override
    {
        if (written_.size() >= failAt_) {
            setErrorString(QStringLiteral("write failed on demand"));
            return -1;
        }
        const qint64 count = std::min(maxSize, failAt_ - written_.size());
        written_.append(data, count);
        return count;
    }

private:
    QByteArray bytes_;
    QByteArray written_;
    qint64 failAt_;
};

} // namespace TestSupport
