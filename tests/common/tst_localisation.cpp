// The named texts: exact bytes, line ends, placeholders and the lookup's mark.
#include <QtTest>

#include "localisation.h"

using TextFn = QString (*)(const QString&);
// A test table keeps its cells as QVariant, and QVariant accepts a type of one's own only once it
// is known to the meta-type system. Without this line the "fn" column of textHasExactBytes_data
// could not hold a function pointer. It has to stand at global scope, outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(TextFn)

namespace {

// One row of the table that the checks over all texts walk through. The counts are written by
// hand, not taken from the text, so a change to a line end or placeholder fails until the row is
// changed as well.
struct NamedText {
    // Shown when a QVERIFY2 fails, and used to find doubled rows. It is typed separately from the
    // pointer, so the two have to be kept in step by hand.
    const char* name;
    // Takes the language. The loops over the table pass a null QString.
    TextFn fn;
    // Number of carriage returns, "\r". A text uses either these or line feeds: no row has both
    // counts above 0.
    int crCount;
    int lfCount;
    // Number of kSeparator placeholders. Txt_ErrTranscBase has 4, for the result, the value from
    // base 10, the other base and the value from that base.
    int separatorCount;
};

// Every named text, with its line ends and placeholders.
const std::vector<NamedText>& allTexts()
{
    // Built at the first call and then shared by reference, so the rows must stay constant. A new
    // text needs a row here and a higher number in both places where
    // everyTextIsPresentOnceWithItsLineEndsAndPlaceholders expects 100.
    static const std::vector<NamedText> texts = {
        {"Txt_AideNonDispo", &Localisation::Txt_AideNonDispo, 0, 3, 4},
        {"Txt_CalculEnCours", &Localisation::Txt_CalculEnCours, 0, 0, 0},
        {"Txt_CeFichContPasNb1er", &Localisation::Txt_CeFichContPasNb1er, 1, 0, 0},
        {"Txt_CeciEffSonCont", &Localisation::Txt_CeciEffSonCont, 0, 0, 0},
        {"Txt_ErrDeDecomp", &Localisation::Txt_ErrDeDecomp, 2, 0, 2},
        {"Txt_ErrTranscBase", &Localisation::Txt_ErrTranscBase, 3, 0, 4},
        {"Txt_ErreurEcritFich", &Localisation::Txt_ErreurEcritFich, 0, 0, 0},
        {"Txt_ErreurLectFich", &Localisation::Txt_ErreurLectFich, 0, 0, 0},
        {"Txt_IlYaNouvNbPrem", &Localisation::Txt_IlYaNouvNbPrem, 0, 0, 1},
        {"Txt_LimiteMemoire", &Localisation::Txt_LimiteMemoire, 0, 0, 0},
        {"Txt_MerciContactAuteur", &Localisation::Txt_MerciContactAuteur, 0, 0, 0},
        {"Txt_Rempl_Imposs", &Localisation::Txt_Rempl_Imposs, 0, 0, 0},
        {"Txt_ResetMonnaiDef", &Localisation::Txt_ResetMonnaiDef, 0, 0, 0},
        {"Txt_SiVsVoulezConservNbPrem", &Localisation::Txt_SiVsVoulezConservNbPrem, 0, 0, 0},
        {"Txt_Ver_MaJ_impo", &Localisation::Txt_Ver_MaJ_impo, 0, 0, 0},
        {"Txt_Ver_Nouv", &Localisation::Txt_Ver_Nouv, 0, 0, 0},
        {"Txt_Ver_a_jour", &Localisation::Txt_Ver_a_jour, 0, 0, 0},
        {"Txt_VoulVsConservFich", &Localisation::Txt_VoulVsConservFich, 0, 0, 0},
        {"Txt_VsPouvPasMettre0", &Localisation::Txt_VsPouvPasMettre0, 0, 0, 0},
        {"Txt_OuvrPageImposs", &Localisation::Txt_OuvrPageImposs, 0, 0, 0},
        {"Txt_OuvrFichImposs", &Localisation::Txt_OuvrFichImposs, 0, 0, 0},
        {"Txt_OuvrDossImposs", &Localisation::Txt_OuvrDossImposs, 0, 0, 0},
        {"Txt_EcrireMailImposs", &Localisation::Txt_EcrireMailImposs, 0, 0, 0},
        {"A_LangLoc", &Localisation::A_LangLoc, 0, 0, 0},
        {"Txt_Attente", &Localisation::Txt_Attente, 0, 0, 0},
        {"Txt_Centime", &Localisation::Txt_Centime, 0, 0, 0},
        {"Txt_Centimes", &Localisation::Txt_Centimes, 0, 0, 0},
        {"Txt_Monnaie", &Localisation::Txt_Monnaie, 0, 0, 0},
        {"Txt_Monnaies", &Localisation::Txt_Monnaies, 0, 0, 0},
        {"Txt_EnBase", &Localisation::Txt_EnBase, 0, 0, 0},
        {"Txt_EntrerNbreAuDessousDe", &Localisation::Txt_EntrerNbreAuDessousDe, 0, 0, 0},
        {"Txt_EntrerUnNbrePositif", &Localisation::Txt_EntrerUnNbrePositif, 0, 0, 0},
        {"Txt_ErrBase", &Localisation::Txt_ErrBase, 0, 0, 0},
        {"Txt_ErrNbre", &Localisation::Txt_ErrNbre, 0, 0, 0},
        {"Txt_FichiersTexte", &Localisation::Txt_FichiersTexte, 0, 0, 0},
        {"Txt_NbreDeNbPrem", &Localisation::Txt_NbreDeNbPrem, 0, 0, 0},
        {"Txt_NombresPremiers", &Localisation::Txt_NombresPremiers, 0, 0, 0},
        {"Txt_PasDeFichNbPremSelect", &Localisation::Txt_PasDeFichNbPremSelect, 0, 0, 0},
        {"Txt_PlusGdNbrePossible", &Localisation::Txt_PlusGdNbrePossible, 0, 0, 0},
        {"Txt_PourLesGdsNbres", &Localisation::Txt_PourLesGdsNbres, 1, 0, 0},
        {"Txt_SelectDossSauv", &Localisation::Txt_SelectDossSauv, 0, 0, 0},
        {"Txt_SelectFichierNbPrem", &Localisation::Txt_SelectFichierNbPrem, 0, 0, 0},
        {"Btn_Annuler", &Localisation::Btn_Annuler, 0, 0, 0},
        {"Btn_CalcPrems", &Localisation::Btn_CalcPrems, 0, 0, 0},
        {"Btn_ChangFich", &Localisation::Btn_ChangFich, 0, 0, 0},
        {"Btn_ChoixFich", &Localisation::Btn_ChoixFich, 0, 0, 0},
        {"Btn_Decomposer", &Localisation::Btn_Decomposer, 0, 0, 0},
        {"Btn_DejDon", &Localisation::Btn_DejDon, 0, 0, 0},
        {"Btn_Enreg", &Localisation::Btn_Enreg, 0, 0, 0},
        {"Btn_FAQ", &Localisation::Btn_FAQ, 0, 0, 0},
        {"Btn_FaireDon", &Localisation::Btn_FaireDon, 0, 0, 0},
        {"Btn_Fermer", &Localisation::Btn_Fermer, 0, 0, 0},
        {"Btn_Garder", &Localisation::Btn_Garder, 0, 0, 0},
        {"Btn_Historic", &Localisation::Btn_Historic, 0, 0, 0},
        {"Btn_LireAbout", &Localisation::Btn_LireAbout, 0, 0, 0},
        {"Btn_NePasEnreg", &Localisation::Btn_NePasEnreg, 0, 0, 0},
        {"Btn_NePasQuit", &Localisation::Btn_NePasQuit, 0, 0, 0},
        {"Btn_NePlusUtiliser", &Localisation::Btn_NePlusUtiliser, 0, 0, 0},
        {"Btn_Ok", &Localisation::Btn_Ok, 0, 0, 0},
        {"Btn_Quit", &Localisation::Btn_Quit, 0, 0, 0},
        {"Btn_SauvFich", &Localisation::Btn_SauvFich, 0, 0, 0},
        {"Btn_SiteWeb", &Localisation::Btn_SiteWeb, 0, 0, 0},
        {"Btn_StopEtQuit", &Localisation::Btn_StopEtQuit, 0, 0, 0},
        {"Menu_Aide", &Localisation::Menu_Aide, 0, 0, 0},
        {"Menu_AideAide", &Localisation::Menu_AideAide, 0, 0, 0},
        {"Menu_AppleApropos", &Localisation::Menu_AppleApropos, 0, 0, 0},
        {"Menu_AppleVMaJ", &Localisation::Menu_AppleVMaJ, 0, 0, 0},
        {"Menu_ChoiFichNbP", &Localisation::Menu_ChoiFichNbP, 0, 0, 0},
        {"Menu_Edit", &Localisation::Menu_Edit, 0, 0, 0},
        {"Menu_EditClear", &Localisation::Menu_EditClear, 0, 0, 0},
        {"Menu_EditCopy", &Localisation::Menu_EditCopy, 0, 0, 0},
        {"Menu_EditCut", &Localisation::Menu_EditCut, 0, 0, 0},
        {"Menu_EditPaste", &Localisation::Menu_EditPaste, 0, 0, 0},
        {"Menu_EditSelectAll", &Localisation::Menu_EditSelectAll, 0, 0, 0},
        {"Menu_Fichier", &Localisation::Menu_Fichier, 0, 0, 0},
        {"Menu_Preferences", &Localisation::Menu_Preferences, 0, 0, 0},
        {"Menu_SauvFichNbP", &Localisation::Menu_SauvFichNbP, 0, 0, 0},
        {"WinChargNb1ersTitre", &Localisation::WinChargNb1ersTitre, 0, 0, 0},
        {"WinSauvNb1ersTitre", &Localisation::WinSauvNb1ersTitre, 0, 0, 0},
        {"WinNbresTitre", &Localisation::WinNbresTitre, 0, 0, 0},
        {"WinPref_Title", &Localisation::WinPref_Title, 0, 0, 0},
        {"GpBox1", &Localisation::GpBox1, 0, 0, 0},
        {"GpBox2", &Localisation::GpBox2, 0, 0, 0},
        {"GpBox3", &Localisation::GpBox3, 0, 0, 0},
        {"BevButtListe", &Localisation::BevButtListe, 0, 0, 0},
        {"ChBoxFormatAuto", &Localisation::ChBoxFormatAuto, 0, 0, 0},
        {"ChBoxMajusc", &Localisation::ChBoxMajusc, 0, 0, 0},
        {"Pref_ChBoxAutoUpdt", &Localisation::Pref_ChBoxAutoUpdt, 0, 0, 0},
        {"StTextAffDu", &Localisation::StTextAffDu, 0, 0, 0},
        {"StTextAffAu", &Localisation::StTextAffAu, 0, 0, 0},
        {"StTextEme", &Localisation::StTextEme, 0, 0, 0},
        {"StTextFormNbre", &Localisation::StTextFormNbre, 0, 0, 0},
        {"StText_VolSfx", &Localisation::StText_VolSfx, 0, 0, 0},
        {"EditFieldAffAu_HT", &Localisation::EditFieldAffAu_HT, 0, 0, 0},
        {"EdFieldNbNbresLigne_HT", &Localisation::EdFieldNbNbresLigne_HT, 0, 0, 0},
        {"Btn_ChangFich_HT", &Localisation::Btn_ChangFich_HT, 1, 0, 0},
        {"Btn_SauvFich_HT", &Localisation::Btn_SauvFich_HT, 1, 0, 0},
        {"Infos_StTextCopRight", &Localisation::Infos_StTextCopRight, 0, 0, 0},
        {"Infos_Text_Don", &Localisation::Infos_Text_Don, 4, 0, 0},
        {"Infos_Texte", &Localisation::Infos_Texte, 0, 29, 0},
    };
    return texts;
}

// C2 BF is the UTF-8 form of the single character U+00BF, so a placeholder is two characters long
// in a QString and three bytes in UTF-8. Placeholders carry no number: where a text has several,
// only their order tells them apart, and rewording a sentence must keep that order.
const QString kSeparator = QString::fromUtf8("\xC2\xBF%");

} // namespace

// Qt Test finds the tests through the private slots, so a new test has to be declared there. A
// slot whose name ends in _data fills the table for the slot of the same name without that ending,
// which then runs once per row. The class has no fields, so the tests share nothing and can run
// singly or in any order.
class TestLocalisation : public QObject {
    Q_OBJECT

private slots:
    void textHasExactBytes_data();
    void textHasExactBytes();
    void everyTextIsPresentOnceWithItsLineEndsAndPlaceholders();
    void lookupDropsTheMarkWhateverTheLanguage();
    void noTextDescribesAnotherDesktop_data();
    void noTextDescribesAnotherDesktop();
    void infoTextKeepsItsFixedLines_data();
    void infoTextKeepsItsFixedLines();
    void infoTextFreeLinesKeepTheirForm();
    void callersCanJoinAndCompareTexts();
    void donationAppealNamesTheButtonShown();
};

// The expected texts are spelled as UTF-8 bytes, so an accent or special blank that looks right
// but has another code is noticed. Some literals are split, as in "\xC3\xA9" "e", because a hex
// escape takes in all hex digits that follow: unsplit, the letter e would be read as part of the
// number. A split is needed before a to f and A to F and before digits, but not before a letter
// such as t.
void TestLocalisation::textHasExactBytes_data()
{
    // The type and name given here must be the ones that QFETCH asks for in textHasExactBytes.
    QTest::addColumn<TextFn>("fn");
    QTest::addColumn<QByteArray>("expected");
    // The third line holds a single blank between two line feeds, so the text has 3 line feeds and
    // not 2. Its four placeholders agree with the row in allTexts.
    QTest::newRow("Txt_AideNonDispo") << &Localisation::Txt_AideNonDispo
        << QByteArray("L'aide n'est pas disponible pour \xC2\xBF%.\nVeuillez lire \xE2\x80\x9C\xC2\xBF%\xE2\x80\x9D.\n \nCette version a \xC3\xA9t\xC3\xA9 compil\xC3\xA9" "e pour \xC2\xBF% le \xC2\xBF%.");
    QTest::newRow("Txt_CeFichContPasNb1er") << &Localisation::Txt_CeFichContPasNb1er
        << QByteArray("Ce fichier ne contient pas de nombres premiers.\rSouhaitez-vous enregistrer vos nombres premiers dans ce fichier ?");
    // Each placeholder is followed by a blank, including the last one, so the text ends in a
    // blank. Trimming it would fail here.
    QTest::newRow("Txt_ErrDeDecomp") << &Localisation::Txt_ErrDeDecomp
        << QByteArray("Il y a une erreur de d\xC3\xA9" "composition !\rNombre D\xC3\xA9" "compos\xC3\xA9 = \xC2\xBF% \rNombre Recompos\xC3\xA9 = \xC2\xBF% ");
    QTest::newRow("Txt_ErrTranscBase") << &Localisation::Txt_ErrTranscBase
        << QByteArray("Il y a une erreur de transcription de base !\rR\xC3\xA9sultat \xC2\xBF% \rdepuis base 10 = \xC2\xBF% \rdepuis base \xC2\xBF% = \xC2\xBF% ");
    QTest::newRow("Txt_IlYaNouvNbPrem") << &Localisation::Txt_IlYaNouvNbPrem
        << QByteArray("Il y a \xC2\xBF% nouveaux nombres premiers, souhaitez vous les enregistrer ?");
    QTest::newRow("Txt_PourLesGdsNbres") << &Localisation::Txt_PourLesGdsNbres
        << QByteArray("Pour les grands nombres, cliquez D\xC3\xA9" "composer.\rCela peut \xC3\xAAtre long.");
    // The blanks inside the guillemets are no-break spaces, C2 A0, while the "empty" lines between
    // the paragraphs hold an ordinary blank. The caption of the button is written out in the text,
    // so a new caption has to be changed here, in the Btn_FaireDon row and in the text itself.
    QTest::newRow("Infos_Text_Don") << &Localisation::Infos_Text_Don
        << QByteArray("Un don serait appr\xC3\xA9" "ci\xC3\xA9 afin de m'aider \xC3\xA0 continuer le d\xC3\xA9veloppement de ce programme, car cela a un co\xC3\xBBt. Outre le temps pass\xC3\xA9, je dois payer mes licences.\r \rIl suffit de cliquer le bouton \xC2\xAB\xC2\xA0" "Faire un don\xE2\x80\xA6\xC2\xA0\xC2\xBB ci-dessous, m\xC3\xAAme si vous ne faites pas de don, pour ne plus voir appara\xC3\xAEtre cette fen\xC3\xAAtre.\r \rMerci beaucoup.");
    QTest::newRow("Btn_SauvFich_HT") << &Localisation::Btn_SauvFich_HT
        << QByteArray("Maj+clic pour choisir un fichier existant\rCtrl+clic pour \xC3\xA9" "diter le fichier texte dans l'\xC3\xA9" "diteur de texte");
    QTest::newRow("Btn_ChangFich_HT") << &Localisation::Btn_ChangFich_HT
        << QByteArray("Maj+clic pour sauvegarder ce fichier\rCtrl+clic pour \xC3\xA9" "diter le fichier texte dans l'\xC3\xA9" "diteur de texte");
    QTest::newRow("Txt_OuvrPageImposs") << &Localisation::Txt_OuvrPageImposs
        << QByteArray("Impossible d'ouvrir cette page web.");
    QTest::newRow("Txt_OuvrFichImposs") << &Localisation::Txt_OuvrFichImposs
        << QByteArray("Impossible d'ouvrir ce fichier.");
    QTest::newRow("Txt_OuvrDossImposs") << &Localisation::Txt_OuvrDossImposs
        << QByteArray("Impossible d'ouvrir ce dossier.");
    QTest::newRow("Txt_EcrireMailImposs") << &Localisation::Txt_EcrireMailImposs
        << QByteArray("Impossible d'\xC3\xA9" "crire ce message.");
    // One character, U+2026, in three bytes, and not three full stops. The button and menu
    // captions below end in the same character.
    QTest::newRow("Txt_Attente") << &Localisation::Txt_Attente
        << QByteArray("\xE2\x80\xA6");
    QTest::newRow("Btn_FaireDon") << &Localisation::Btn_FaireDon
        << QByteArray("Faire un don\xE2\x80\xA6");
    QTest::newRow("Menu_AppleVMaJ") << &Localisation::Menu_AppleVMaJ
        << QByteArray("V\xC3\xA9rifier les mises \xC3\xA0 jour\xE2\x80\xA6");
    QTest::newRow("Menu_ChoiFichNbP") << &Localisation::Menu_ChoiFichNbP
        << QByteArray("Choisir Fichier des Nombres Premiers\xE2\x80\xA6");
    QTest::newRow("Menu_Preferences") << &Localisation::Menu_Preferences
        << QByteArray("Pr\xC3\xA9" "f\xC3\xA9rences\xE2\x80\xA6");
    QTest::newRow("Menu_SauvFichNbP") << &Localisation::Menu_SauvFichNbP
        << QByteArray("Enregistrer Nombres Premiers sous\xE2\x80\xA6");
    // The blank at the end belongs to the text: a caller appends the base directly, as
    // callersCanJoinAndCompareTexts does with "10".
    QTest::newRow("Txt_EnBase") << &Localisation::Txt_EnBase
        << QByteArray("en base ");
    // Here the blank is at the front, so that a number can be put before the text without adding
    // one.
    QTest::newRow("Txt_NombresPremiers") << &Localisation::Txt_NombresPremiers
        << QByteArray(" nombres premiers");
    QTest::newRow("Txt_PlusGdNbrePossible") << &Localisation::Txt_PlusGdNbrePossible
        << QByteArray("Plus grand nombre possible = ");
    QTest::newRow("A_LangLoc") << &Localisation::A_LangLoc
        << QByteArray("fr");
    QTest::newRow("Infos_StTextCopRight") << &Localisation::Infos_StTextCopRight
        << QByteArray(". Tous droits r\xC3\xA9serv\xC3\xA9s.");
    QTest::newRow("Txt_ErrNbre") << &Localisation::Txt_ErrNbre
        << QByteArray("#Erreur Nbre !");
    QTest::newRow("Txt_ErrBase") << &Localisation::Txt_ErrBase
        << QByteArray("#Erreur Base !");
    // A French "billion" is a thousand milliards, 10 to the power 12, which the words in
    // parentheses spell out. It is not the English billion, 10 to the power 9.
    QTest::newRow("Txt_EntrerNbreAuDessousDe") << &Localisation::Txt_EntrerNbreAuDessousDe
        << QByteArray("Vous devez entrer un nombre en dessous d'un billion (mille milliards) !");
    // The capital is C3 89; the literal is split because the d that follows is a hex digit.
    QTest::newRow("Menu_Edit") << &Localisation::Menu_Edit
        << QByteArray("\xC3\x89" "dition");
    QTest::newRow("Menu_AppleApropos") << &Localisation::Menu_AppleApropos
        << QByteArray("\xC3\x80 propos de Zorvane");
    QTest::newRow("Btn_LireAbout") << &Localisation::Btn_LireAbout
        << QByteArray("Lire \xC3\x80 propos");
    QTest::newRow("StTextEme") << &Localisation::StTextEme
        << QByteArray("\xC3\xA8me");
    // The blank before the colon is an ordinary one, as it is before "!" and "?" in the other
    // rows. A no-break space there would fail here and also in the count of
    // everyTextIsPresentOnceWithItsLineEndsAndPlaceholders.
    QTest::newRow("Btn_CalcPrems") << &Localisation::Btn_CalcPrems
        << QByteArray("Calculer Nbres 1ers jusqu'\xC3\xA0 :");
    QTest::newRow("Btn_Ok") << &Localisation::Btn_Ok
        << QByteArray("Ok");
    QTest::newRow("Txt_FichiersTexte") << &Localisation::Txt_FichiersTexte
        << QByteArray("Fichiers texte");
    QTest::newRow("Txt_SiVsVoulezConservNbPrem") << &Localisation::Txt_SiVsVoulezConservNbPrem
        << QByteArray("Si vous souhaitez conserver les nombres premiers calcul\xC3\xA9s, vous devrez s\xC3\xA9lectionner un fichier depuis la fen\xC3\xAAtre Liste des Nombres Premiers.");
}

// Runs once per row and calls the text through its pointer, with a null language.
void TestLocalisation::textHasExactBytes()
{
    QFETCH(TextFn, fn);
    QFETCH(QByteArray, expected);
    // Both sides are compared as UTF-8 bytes, so blanks at the ends, line ends and the kind of
    // blank all count.
    QCOMPARE(fn(QString()).toUtf8(), expected);
}

// Goes through the table in one run without data rows. The first failing check leaves the
// function, so the texts after it are not looked at until that one is corrected. The QVERIFY2
// lines give the name of the text, the QCOMPARE lines only the two values.
void TestLocalisation::everyTextIsPresentOnceWithItsLineEndsAndPlaceholders()
{
    const auto& texts = allTexts();
    // The cast gives both sides the same type, which QCOMPARE needs: size() of a vector is
    // unsigned. Together with the count of names at the end it shows that no row is missing or
    // doubled.
    QCOMPARE(int(texts.size()), 100);
    QSet<QString> names;
    for (const NamedText& t : texts) {
        names.insert(QString::fromLatin1(t.name));
        const QString text = t.fn(QString());
        const QByteArray what = t.name;
        // U+2021 is the mark that lookupDropsTheMarkWhateverTheLanguage puts before a text.
        // Finding it here would mean that a text came through with its mark still on.
        QVERIFY2(!text.startsWith(QChar(0x2021)), what);
        // A second call must give the same text, so a lookup that changed something at the first
        // call would show up.
        QVERIFY2(text == t.fn(QString()), what);
        // A Windows line end would also upset the counts below, but this check says which text
        // holds it.
        QVERIFY2(!text.contains(QStringLiteral("\r\n")), what);
        QCOMPARE(text.count(QLatin1Char('\r')), t.crCount);
        QCOMPARE(text.count(QLatin1Char('\n')), t.lfCount);
        // With the two counts that follow, this proves that both characters occur just in pairs.
        // For Txt_ErrDeDecomp all three are 2.
        QCOMPARE(text.count(kSeparator), t.separatorCount);
        // Outside the separators, neither of its characters appears.
        QCOMPARE(text.count(QChar(0x00BF)), t.separatorCount);
        // A stray percent sign, such as "50 %" added to a text with 2 placeholders, would leave
        // the separators at 2 but give 3 here.
        QCOMPARE(text.count(QLatin1Char('%')), t.separatorCount);
        // A no-break space only keeps guillemets to the words they enclose.
        const int opening = int(text.count(QStringLiteral(u"\u00AB\u00A0")));
        // The opening and closing marks are counted together with the no-break space on their
        // inner side, so a guillemet with an ordinary blank is missing from these counts and fails
        // one of the two comparisons below.
        const int closing = int(text.count(QStringLiteral(u"\u00A0\u00BB")));
        QCOMPARE(int(text.count(QChar(0x00AB))), opening);
        QCOMPARE(int(text.count(QChar(0x00BB))), closing);
        // Infos_Text_Don has one pair of guillemets, so 1 opening and 1 closing mark allow 2
        // no-break spaces. In a text without guillemets the sum is 0, and any no-break space
        // fails.
        QCOMPARE(int(text.count(QChar(0x00A0))), opening + closing);
        // Needed because an empty text would pass all the checks above when its row has three
        // zeros.
        QVERIFY2(!text.isEmpty(), what);
    }
    // The set keeps a repeated name once: 100 rows with one name used twice would give 99.
    QCOMPARE(int(names.size()), 100);
}

// Calls the lookup itself with a made-up marked text, then one named text with a language other
// than its own.
void TestLocalisation::lookupDropsTheMarkWhateverTheLanguage()
{
    // The blanks on both sides show that the mark alone is taken off. A lookup that trimmed the
    // text would spoil Txt_EnBase, which ends in a blank, and Txt_NombresPremiers, which begins
    // with one.
    const QString marked = QChar(0x2021) + QStringLiteral(" a ");
    // A null language, as the loops over the table pass it.
    QCOMPARE(Localisation::SystemGetLocalizedString(QStringLiteral("Localisation.X"), marked, QString()),
             QStringLiteral(" a "));
    // The same call with "en" must give the same result: the language has no effect on the text
    // that comes back.
    QCOMPARE(Localisation::SystemGetLocalizedString(QStringLiteral("Localisation.X"), marked,
                                                    QStringLiteral("en")),
             QStringLiteral(" a "));
    // The same holds through a named function: asked for "en", it still answers "fr".
    QCOMPARE(Localisation::A_LangLoc(QStringLiteral("en")), QStringLiteral("fr"));
}

void TestLocalisation::noTextDescribesAnotherDesktop_data()
{
    QTest::addColumn<QString>("word");
    // Keys, programs and folders that a Linux desktop does not have, and key
    // names that a French keyboard does not show; keys pressed together are
    // joined by "+".
    QTest::newRow("Option key") << QStringLiteral(u"\u2325");
    // The sign U+2318 itself; the row below looks for the key's written name.
    QTest::newRow("Command key") << QStringLiteral(u"\u2318");
    QTest::newRow("Cmd") << QStringLiteral("Cmd");
    QTest::newRow("TextEdit") << QStringLiteral("TextEdit");
    QTest::newRow("Finder") << QStringLiteral("Finder");
    // The texts write "Maj" for this key, as in the two button hints of textHasExactBytes_data.
    QTest::newRow("Shift key") << QStringLiteral(u"\u21E7");
    // The information text calls this key "Échap", which does not contain the word searched for.
    QTest::newRow("Escape, the English key") << QStringLiteral("Escape");
    // Matches the two words with a blank between them; the accepted form "Ctrl+clic" does not
    // contain it.
    QTest::newRow("keys not joined by +") << QStringLiteral("Ctrl clic");
    QTest::newRow("Application Support") << QStringLiteral("Application Support");
}

// Each of the nine words is searched for in all 100 texts. A word is found inside a longer one
// too, and in any case, so a new row should not be a string that ordinary French words contain.
void TestLocalisation::noTextDescribesAnotherDesktop()
{
    QFETCH(QString, word);
    // The loop ends at the first text that holds the word, and the failure shows that text's name.
    for (const NamedText& t : allTexts())
        QVERIFY2(!t.fn(QString()).contains(word, Qt::CaseInsensitive), t.name);
}

void TestLocalisation::infoTextKeepsItsFixedLines_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("line 1") << 0 << QByteArray("Ce programme permet plusieurs choses :");
    QTest::newRow("line 2") << 1 << QByteArray(" ");
    QTest::newRow("line 3") << 2 << QByteArray("\xE2\x98\x9E Convertir un nombre de n'importe quelle base en n'importe quelle base (vous pouvez entrer votre nombre dans la zone du haut en base 10, ou dans la zone au-dessous dans la base sp\xC3\xA9" "cifi\xC3\xA9" "e).");
    QTest::newRow("line 4") << 3 << QByteArray(" ");
    QTest::newRow("line 5") << 4 << QByteArray("\xE2\x98\x9E D\xC3\xA9" "composer un nombre en nombres premiers. La liste des nombres premiers peut \xC3\xAAtre conserv\xC3\xA9" "e dans un fichier.");
    QTest::newRow("line 6") << 5 << QByteArray(" ");
    QTest::newRow("line 8") << 7 << QByteArray("Saisissez simplement les devises dans les zones pr\xC3\xA9vues (Ctrl+clic \xE2\xA7\x89 pour remettre les valeurs par d\xC3\xA9" "faut).");
    QTest::newRow("line 9") << 8 << QByteArray(" ");
    QTest::newRow("line 10") << 9 << QByteArray(" ");
    QTest::newRow("line 11") << 10 << QByteArray("Cliquez sur le bouton \xE2\xA7\x89 afin de copier la zone correspondante dans le presse-papiers.");
    QTest::newRow("line 12") << 11 << QByteArray(" ");
    QTest::newRow("line 13") << 12 << QByteArray(" ");
    QTest::newRow("line 14") << 13 << QByteArray("Pressez la touche \xC3\x89" "chap pour stopper un calcul.");
    QTest::newRow("line 15") << 14 << QByteArray(" ");
    QTest::newRow("line 16") << 15 << QByteArray(" ");
    // Really empty, unlike the other blank lines. Splitting keeps empty parts by default, so it
    // still takes up index 16 and the lines after it keep their places.
    QTest::newRow("line 17") << 16 << QByteArray("");
    QTest::newRow("line 18") << 17 << QByteArray(" ");
    QTest::newRow("line 19") << 18 << QByteArray("Cordialement,");
    QTest::newRow("line 21") << 20 << QByteArray(" ");
    QTest::newRow("line 22") << 21 << QByteArray("Toutes les suggestions sont les bienvenues.");
    // Ends in a blank, which is part of the expected bytes.
    QTest::newRow("line 23") << 22 << QByteArray("Si vous remarquez des dysfonctionnements, merci de nous le faire savoir. ");
    QTest::newRow("line 24") << 23 << QByteArray(" ");
    QTest::newRow("line 25") << 24 << QByteArray("Ce programme cr\xC3\xA9" "e un dossier nomm\xC3\xA9 \xE2\x80\x9C" "fr.Pellowin.Zorvane Datas\xE2\x80\x9D dans le dossier \xE2\x80\x9C.config\xE2\x80\x9D de votre dossier personnel.");
    QTest::newRow("line 26") << 25 << QByteArray("Les auteurs d\xC3\xA9" "clinent toutes responsabilit\xC3\xA9s quant \xC3\xA0 l'utilisation de ce logiciel. Ils ne sauraient \xC3\xAAtre tenus responsables d'une quelconque perte de donn\xC3\xA9" "es suite \xC3\xA0 l'utilisation de ce logiciel.");
    QTest::newRow("line 27") << 26 << QByteArray(" ");
    QTest::newRow("line 28") << 27 << QByteArray(" ");
    QTest::newRow("line 29") << 28 << QByteArray("Un grand merci aux personnes suivantes pour les tests et les localisations.");
}

// Splits the whole text again for each row and compares the one line the row names.
void TestLocalisation::infoTextKeepsItsFixedLines()
{
    QFETCH(int, index);
    QFETCH(QByteArray, expected);
    const QStringList lines = Localisation::Infos_Texte().split(QLatin1Char('\n'));
    // Stands before at(index) because at() must not be called beyond the end of the list; a
    // failing QCOMPARE leaves the function first. The 29 line feeds counted in allTexts make 30
    // lines.
    QCOMPARE(lines.size(), 30);
    QCOMPARE(lines.at(index).toUtf8(), expected);
}

// Covers the three lines without a row in infoTextKeepsItsFixedLines_data. It checks how they
// begin and end and what they must contain, so their wording can change in between.
void TestLocalisation::infoTextFreeLinesKeepTheirForm()
{
    const QStringList lines = Localisation::Infos_Texte().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 30);
    const QString line7 = lines.at(6);
    const QString start7 = QString::fromUtf8("\xE2\x98\x9E Transcrire ce nombre en lettres. ");
    QVERIFY(line7.startsWith(start7));
    // Something of substance has to follow the fixed beginning: at least 21 characters more.
    QVERIFY(line7.size() > start7.size() + 20);
    QCOMPARE(line7.count(QLatin1Char('(')), 2);   // two web addresses in parentheses
    QVERIFY(line7.endsWith(QLatin1Char('.')));
    QVERIFY(lines.at(19).contains(QStringLiteral(" et ")));
    QVERIFY(lines.at(19).endsWith(QLatin1Char('.')));
    const QString start30 = QStringLiteral("Localisation Anglaise : ");
    QVERIFY(lines.at(29).startsWith(start30));
    // The label alone is not accepted; at least one character must follow it.
    QVERIFY(lines.at(29).size() > start30.size());
}

// Holds the properties that code using the texts can build on: blanks at the ends for joining, and
// lengths counted in characters.
void TestLocalisation::callersCanJoinAndCompareTexts()
{
    QCOMPARE(Localisation::Txt_EnBase() + QStringLiteral("10"), QStringLiteral("en base 10"));
    // size() counts UTF-16 units, so the ellipsis is 1 although it takes three bytes in UTF-8.
    QCOMPARE(Localisation::Txt_Attente().size(), 1);
    // "Faire un don" is 12 characters and the ellipsis makes 13. Three full stops in its place
    // would give 15.
    QCOMPARE(Localisation::Btn_FaireDon().size(), 13);
    QCOMPARE(Localisation::A_LangLoc().size(), 2);
    QVERIFY(Localisation::Txt_NombresPremiers().startsWith(QLatin1Char(' ')));
}

// The information window shows the appeal above its donation button, whose
// caption is Btn_FaireDon: the appeal names it by that caption, in guillemets.
void TestLocalisation::donationAppealNamesTheButtonShown()
{
    // The caption is fetched, not typed, so the appeal and the button cannot drift apart
    // unnoticed: a new caption in Btn_FaireDon fails here until the appeal uses it too. The blanks
    // next to the guillemets are no-break spaces.
    const QString named = QStringLiteral(u"le bouton \u00AB\u00A0") + Localisation::Btn_FaireDon()
                          + QStringLiteral(u"\u00A0\u00BB ci-dessous");
    QVERIFY2(Localisation::Infos_Text_Don().contains(named), qPrintable(Localisation::Infos_Text_Don()));
}

// Makes a main without an application object, so the texts have to be available without one. The
// include after it is needed because the class with Q_OBJECT is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestLocalisation)
#include "tst_localisation.moc"
