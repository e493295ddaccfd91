#pragma once
// Texts with placeholders, the build label, encoding repair and date helpers.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace Fncts {

// Fragment `part` (from 1) of a text cut at each separator "¿%". A fragment
// that does not exist shows an internal-error message and gives "".
QString FracTexte(const QString& text, int part);
// The build label: target system, word size, toolkit and its version.
QString TypeCompil();
// Date, time and zone of the build, joined by no-break spaces.
QString BuildStamp();

// Whether the bytes are well-formed in the encoding (only UTF-8 is used).
bool IsValidData(const QByteArray& bytes, const QString& encoding);
// Decodes bytes in the given encoding, dropping exactly the bytes that cannot
// belong to a well-formed character; every valid character is kept.
QString NettoiBadEncod(const QByteArray& bytes, const QString& encoding);
// The text of bytes read from outside: decoded as they are when valid in the
// encoding, else repaired as NettoiBadEncod does.
QString DecodeText(const QByteArray& bytes, const QString& encoding);

// The text without its blanks (and the line ends around it): a number as
// typed, pasted or shown, digit groups joined. The blanks are the engines'
// (platform::isBlank): the space, the tab, and the no-break and narrow
// no-break spaces that French typography groups digits with.
QString withoutBlanks(const QString& text);

// Returns the text unchanged; the other argument is ignored.
QString NrmStgEnc(const QString& text, quint32 unused);

// A copy of the date (null gives null).
QDateTime MemeDate(const QDateTime& date);

} // namespace Fncts
