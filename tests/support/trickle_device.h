#pragma once
// A device that hands its bytes over at most a few at a time, as a slow device
// would: a line end, a character or a separator may fall across any two reads.
#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <utility>

namespace TestSupport {

class TrickleDevice final : public QIODevice {
public:
    TrickleDevice(QByteArray bytes, qint64 most) : bytes_(std::move(bytes)), most_(most) {}
    qint64 size() const override { return bytes_.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = std::min({maxSize, most_, bytes_.size() - pos()});
        std::copy_n(bytes_.constData() + pos(), count, data);
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 most_;
};

} // namespace TestSupport
