#pragma once
// The program's file types: a single one, plain text, the filter of the prime
// file's open and save dialogs.
#include <QList>
#include <QString>

struct FileType {
    QString Name;          // the type's own name
    QString DisplayName;   // what the file dialogs show for it
    QString Extensions;   // ".txt"; several would be joined by ";"
    QString MacType;
    QString MacCreator;
    QString MIMEType;
    bool Imported = false;
    QString ConformsTo;

    // The text form that Qt's file dialogs take as a filter: "Fichiers texte (*.txt)".
    QString filter() const;
};

namespace FileTypes {

// Defines the file types; called once at early start-up.
void _Initialize();
const FileType& QueText();
const QList<FileType>& all();

} // namespace FileTypes
