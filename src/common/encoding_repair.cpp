// Repair of a text that is not well-formed UTF-8, working on the bytes before
// any decoding (a decoder would turn the bad bytes into replacement characters
// and hide them).
//
// The repair drops exactly the bytes that cannot belong to a well-formed
// character and keeps every other byte in its order, so the result is always
// valid and a single stray byte never costs the text around it. Read from the
// start, a byte that cannot begin a character is dropped; a byte that can
// begin one is kept with its continuation bytes when they complete it, and
// dropped with the continuation bytes seen so far as soon as a byte arrives
// that cannot continue it (that byte is then read afresh: it may begin the next
// character) or the text ends. Each byte is looked at once or twice: linear time.
#include "fncts_text.h"

#include <QStringConverter>
#include <QtDebug>

#include "utf8_lead.h"

namespace Fncts {

namespace {

// Well-formed UTF-8, fed one byte at a time (the Unicode table of well-formed
// byte sequences: no overlong forms, no surrogates, nothing above U+10FFFF).
class Utf8Checker {
public:
    void feed(unsigned char byte)
    {
        if (bad_)
            return;
        if (pending_ > 0) {
            if (byte < low_ || byte > high_) {
                bad_ = true;
                return;
            }
            --pending_;
            low_ = 0x80;
            high_ = 0xBF;
            return;
        }
        const platform::Utf8Lead lead = platform::utf8Lead(byte);
        if (lead.continuations < 0) {
            bad_ = true;   // 80..C1 as a first byte, F5..FF
            return;
        }
        pending_ = lead.continuations;
        low_ = lead.low;
        high_ = lead.high;
    }
    // Whether the byte continues an unfinished character.
    bool expects(unsigned char byte) const { return !bad_ && pending_ > 0 && byte >= low_ && byte <= high_; }
    // No bad byte and no unfinished sequence.
    bool complete() const { return !bad_ && pending_ == 0; }

private:
    int pending_ = 0;          // continuation bytes still expected
    unsigned char low_ = 0x80; // allowed range of the next continuation byte
    unsigned char high_ = 0xBF;
    bool bad_ = false;
};

bool isUtf8Name(const QString& encoding)
{
    const auto known = QStringConverter::encodingForName(encoding.toLatin1().constData());
    return known && *known == QStringConverter::Utf8;
}

void warnUnlessUtf8(const QString& encoding)
{
    // Every file and reply of the program is UTF-8; no other rules are known here.
    if (!isUtf8Name(encoding))
        qWarning("Encoding %s is checked as UTF-8", qPrintable(encoding));
}

bool isValidUtf8(const char* data, qsizetype size)
{
    Utf8Checker checker;
    for (qsizetype i = 0; i < size; ++i)
        checker.feed(static_cast<unsigned char>(data[i]));
    return checker.complete();
}

// The repair described above.
QByteArray repaired(const QByteArray& bytes)
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    QByteArray result(n, Qt::Uninitialized);
    char* out = result.data();
    qsizetype kept = 0;
    qsizetype start = 0;
    while (start < n) {
        if (in[start] < 0x80) {
            out[kept++] = static_cast<char>(in[start++]);
            continue;
        }
        Utf8Checker character;
        character.feed(in[start]);
        qsizetype end = start + 1;
        while (end < n && character.expects(in[end]))
            character.feed(in[end++]);
        if (character.complete()) {
            while (start < end)
                out[kept++] = static_cast<char>(in[start++]);
        }
        start = end;
    }
    result.truncate(kept);
    return result;
}

} // namespace

bool IsValidData(const QByteArray& bytes, const QString& encoding)
{
    warnUnlessUtf8(encoding);
    return isValidUtf8(bytes.constData(), bytes.size());
}

QString NettoiBadEncod(const QByteArray& bytes, const QString& encoding)
{
    warnUnlessUtf8(encoding);
    return QString::fromUtf8(repaired(bytes));
}

QString DecodeText(const QByteArray& bytes, const QString& encoding)
{
    warnUnlessUtf8(encoding);
    if (isValidUtf8(bytes.constData(), bytes.size()))
        return QString::fromUtf8(bytes);
    return QString::fromUtf8(repaired(bytes));
}

} // namespace Fncts
