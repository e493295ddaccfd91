#pragma once
// Texts with placeholders, the build label, encoding repair and date helpers.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace Fncts {

QString FracTexte(const QString& text, int part);
QString TypeCompil();
QString BuildStamp();
// Decodes bytes in the given encoding, dropping the bytes that make them invalid.
QString NettoiBadEncod(const QByteArray& bytes, const QString& encoding);
QDateTime MemeDate(const QDateTime& date);

} // namespace Fncts
