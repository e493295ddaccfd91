// The decimal field's mask over any program text, cursor, selection and
// inserted text, with undo and redo: what the user puts in keeps a text that
// fits the mask within it, and brings no character the mask does not know.
#include <QApplication>
#include <QHash>

#include "fuzz_check.h"
#include "masked_line_edit.h"

namespace {

QApplication* application = nullptr;

bool known(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
}

// How many of each character the mask does not know.
QHash<QChar, int> unknownCounts(const QString& text)
{
    QHash<QChar, int> counts;
    for (const QChar c : text) {
        if (!known(c))
            ++counts[c];
    }
    return counts;
}

bool bringsNothingUnknown(const QString& before, const QString& after)
{
    const QHash<QChar, int> had = unknownCounts(before);
    const QHash<QChar, int> has = unknownCounts(after);
    for (auto it = has.cbegin(); it != has.cend(); ++it) {
        if (it.value() > had.value(it.key()))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    // Cursor, selection length and steps, then the program's text and the
    // inserted texts, parted by NULs.
    const int cursor = data[0];
    const int selection = data[1] % 4;
    const int steps = data[2];
    const QStringList parts = QString::fromUtf8(reinterpret_cast<const char*>(data) + 3, static_cast<qsizetype>(size - 3))
                                  .split(QChar(0));

    MaskedLineEdit field;
    field.setMask(QStringLiteral("999999999999.99"));
    const QString programText = parts.at(0);
    field.setText(programText);
    FUZZ_CHECK(field.text() == programText);
    field.setSelection(std::min<int>(cursor, programText.size()), selection);

    const QString start = field.text();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString before = field.text();
        const bool fitted = field.fitsMask(before);
        field.insert(parts.at(i));
        const QString after = field.text();
        FUZZ_CHECK(bringsNothingUnknown(before, after));
        FUZZ_CHECK(!fitted || field.fitsMask(after));
        switch ((steps >> (2 * (i % 4))) & 3) {
        case 1:
            field.undo();
            break;
        case 2:
            field.undo();
            field.redo();
            break;
        case 3:
            field.setCursorPosition(static_cast<int>(i) % (field.text().size() + 1));
            break;
        default:
            break;
        }
        FUZZ_CHECK(bringsNothingUnknown(start, field.text()));
    }
    return 0;
}
