/*
 * Builds the one file type into file-local objects that the accessors return by reference; until
 * _Initialize() has run, they give a blank type and an empty list.
 */
#include "file_types.h"

#include <QStringList>

#include "localisation.h"

QString FileType::filter() const
{
    // Each extension keeps its own dot and gains a star: ".txt;.csv" gives "*.txt *.csv", and a
    // trailing ";" adds no pattern.
    QStringList patterns;
    for (const QString& extension : Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns.append(QLatin1Char('*') + extension);
    return DisplayName + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

namespace FileTypes {
namespace {

FileType queText;
QList<FileType> pAllFileTypes;

} // namespace

void _Initialize()
{
    queText = FileType();
    queText.Name = QStringLiteral("text");
    queText.DisplayName = Localisation::Txt_FichiersTexte();
    queText.Extensions = QStringLiteral(".txt");
    queText.MacType = QString();
    queText.MacCreator = QStringLiteral("????");
    queText.MIMEType = QString();
    queText.Imported = true;
    queText.ConformsTo = QStringLiteral("public.text");
    pAllFileTypes = {queText};
}

const FileType& QueText() { return queText; }
const QList<FileType>& all() { return pAllFileTypes; }

} // namespace FileTypes
