// Repair of a text that is not well-formed UTF-8, working on the bytes before
// any decoding (a decoder would turn the bad bytes into replacement characters
// and hide them).
//
// The repair slides a window over the bytes: while the window is valid it grows
// by one byte; when it turns invalid, the window less its last byte is kept, the
// last byte is dropped, and a new one-byte window starts after it. A lone byte
// that is invalid by itself is dropped. Whatever is left must be valid, or the
// repair has failed.
//
// "Valid" for a window that stops before the end of the text accepts an
// unfinished multi-byte sequence at the window's end, since the following
// bytes may finish it; this keeps the correct accented letters of a text that
// also holds a stray byte. The window that reaches the end of the text, and the
// result, must be complete: nothing can finish a sequence cut off there.
//
// Checking each window from its start would make the repair quadratic; the
// window only ever grows by one byte or restarts after its own end, so one
// incremental checker fed each byte once gives the same answers in linear time.
#include "fncts_sound.h"
#include "fncts_text.h"

#include <QStringConverter>
#include <QtDebug>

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
        if (byte < 0x80)
            return;
        low_ = 0x80;
        high_ = 0xBF;
        if (byte >= 0xC2 && byte <= 0xDF) {
            pending_ = 1;
        } else if (byte == 0xE0) {
            pending_ = 2;
            low_ = 0xA0;
        } else if (byte == 0xED) {
            pending_ = 2;
            high_ = 0x9F;
        } else if (byte >= 0xE1 && byte <= 0xEF) {
            pending_ = 2;
        } else if (byte == 0xF0) {
            pending_ = 3;
            low_ = 0x90;
        } else if (byte >= 0xF1 && byte <= 0xF3) {
            pending_ = 3;
        } else if (byte == 0xF4) {
            pending_ = 3;
            high_ = 0x8F;
        } else {
            bad_ = true;   // 80..C1 as a first byte, F5..FF
        }
    }
    void reset() { *this = Utf8Checker(); }
    // No bad byte so far; a sequence may still be unfinished.
    bool validSoFar() const { return !bad_; }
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

// The repair described above; three beeps and the empty text when it fails.
QString repaired(const QByteArray& bytes)
{
    const qsizetype n = bytes.size();
    if (n == 0)
        return QString();

    const auto byteAt = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    QByteArray result;
    result.reserve(n);

    // The window is bytes [start, start + length); the checker has seen exactly
    // the window's bytes.
    qsizetype start = 0;
    qsizetype length = 1;
    Utf8Checker window;
    window.feed(byteAt(0));
    while (start + length < n) {
        if (window.validSoFar()) {
            window.feed(byteAt(start + length));
            ++length;
        } else {
            if (length != 1)
                result.append(bytes.constData() + start, length - 1);
            start += length;
            length = 1;
            window.reset();
            window.feed(byteAt(start));
        }
    }
    if (window.complete())
        result.append(bytes.constData() + start, length);
    else if (length != 1)
        result.append(bytes.constData() + start, length - 1);

    if (!isValidUtf8(result.constData(), result.size())) {
        BeepNbT(3);
        return QString();
    }
    return QString::fromUtf8(result);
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
    return repaired(bytes);
}

QString DecodeText(const QByteArray& bytes, const QString& encoding)
{
    warnUnlessUtf8(encoding);
    if (isValidUtf8(bytes.constData(), bytes.size()))
        return QString::fromUtf8(bytes);
    return repaired(bytes);
}

} // namespace Fncts
