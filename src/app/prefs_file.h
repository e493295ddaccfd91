#pragma once
// The preferences file as data: its settings, how its lines are read over a
// set of defaults, and its exact written form. Knows no window; App moves the
// values to and from the controls.
//
// One line per setting: key, " :@: ", value. Keys match ignoring case (nothing
// trimmed), a line splits at its first separator, a later line wins over an
// earlier one with the same key, and lines of unknown keys are ignored.
#include <QByteArray>
#include <QDateTime>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>

class QIODevice;

namespace PrefsFile {

QString fileName();   // "Zorvane Prefs.txt"

struct Settings {
    QDateTime dateLaunch;                         // "Date Launch"
    bool dejaDonne = false;                       // "Deja Envoye Don 03"
    bool autoCheckUpdt = false;                   // "Auto Check Update"
    qint16 volume = -1;                           // "Volume Sonore" (-1: none stored)
    int winMainLeft = -1;                         // "Fenetre WinMain": left, top, width,
    int winMainTop = -1;                          //   height; the reader takes left and
    int winMainWidth = 0;                         //   top only, the window's size is
    int winMainHeight = 0;                        //   its own
    bool majuscule = false;                       // "Majuscule"
    std::array<qint16, 4> winNBP{-1, -1, 0, 0};   // "Fenetre WinNbres_1ers"
    bool listeVisible = false;                    // "Liste Nb1ers Visible"
    QString primeFile;                            // "Fichier Nbres 1ers": absolute path text
    qint16 nbPparLigne = 10;                      // "Nbre Nb Prem par Lignes"
    int baseOrg = 14;                             // "Base Org": popup row, base 16
    int baseDest = 0;                             // "Base Dest": popup row, base 2
    int base09AZ = 0;                             // "Nbre Base 09AZ"
    bool formatAuto = true;                       // "Format Auto"
    bool traitUnion = false;                      // "Trait d'union"
    QString langue;                               // "Langue Nombre Lettre"
    QString monnaie;                              // "Monnaie"
    QString centime;                              // "Centime"
    QString monnaies;                             // "Monnaies"
    QString centimes;                             // "Centimes"
};

// Reads the device's lines (LF or CR LF ends, the end not kept) a piece at a
// time and appends to lines, for each known key, its last line that the key
// takes, so at most one line per key. A line that is not valid UTF-8 is
// repaired; a line longer than 64 KiB (its end not counted, bytes as stored)
// can only be damage and is skipped whole, as if it were not there. False when
// reading failed; the lines read before the failure count.
bool readLines(QIODevice& device, QStringList& lines);

// Applies the lines, in order, over the values already in settings.
void apply(Settings& settings, const QStringList& lines);

// The whole file: the 20 keys in their fixed order, each line ended by LF. A
// line break inside a value is written as a blank, so a value never adds a
// line; a path holding one is written as the empty value (no file).
QByteArray write(const Settings& settings);

// Row of the words-language popup for a stored code: "en" 0, "fr" 1,
// "ch be" 2 (case ignored); -1 for any other code.
int languageRow(const QString& code);

// Where the main window goes: the saved position, or (20, 60) when it is
// unset or the window would not lie wholly on the display.
QPoint placeMainWindow(QPoint saved, QSize window, QSize display);

} // namespace PrefsFile
