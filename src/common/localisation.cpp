// The stored defaults are UTF-8; each begins with the mark U+2021 that the
// lookup removes. A line end inside a text is a lone CR or a lone LF and is
// kept as it is. Leading and trailing blanks belong to the texts: callers join
// texts and values without adding blanks.
#include "localisation.h"

namespace Localisation {

namespace {

// This must stay the same character as the one the macro below puts in front of each text. If only
// one of the two were changed, the test in the lookup would fail and captions would appear with
// the mark still in front, "‡Ok" instead of "Ok". The mark takes three bytes in UTF-8 but a single
// QChar once decoded, which is why it is removed from the QString, by one position, and not from
// the stored bytes.
const QChar kDefaultMark(0x2021);

} // namespace

// The functions generated by the macro below all end here: Btn_Ok, for instance, passes the key
// "Localisation.Btn_Ok", the decoded text "‡Ok" and the caller's language code, and gets "Ok"
// back. Placeholders "¿%" are not filled in; they come back as stored. Fncts::FracTexte cuts at
// that same separator and counts fragments from 1, so Txt_AideNonDispo, with four placeholders,
// has five fragments. Adding, removing or reordering placeholders when rewording a text therefore
// changes what each fragment number stands for in code that asks for it.
QString SystemGetLocalizedString(const QString& key, const QString& defaultWithMark,
                                 const QString& languageCode)
{
    // No translation is shipped: whatever the language asked for, the stored
    // French default is the answer.
    Q_UNUSED(key);
    // Neither argument has an effect on the result, so an empty or unknown language code is not an
    // error, and a wrong key would go unnoticed here. A_LangLoc takes the same path as the other
    // texts and thus answers "fr" even when asked with another code. Q_UNUSED only keeps the
    // compiler from warning about the two parameters; they stay in the signature because the macro
    // passes both.
    Q_UNUSED(languageCode);
    // Only one mark, and only at the very start, is taken off: "‡‡Ok" would give "‡Ok", and a mark
    // further inside a text would stay. A default holding nothing but the mark gives an empty
    // text. Nothing is trimmed after the mark, which matters for texts joined to a value: "‡
    // nombres premiers" gives " nombres premiers" with its leading blank, and Txt_EnBase keeps its
    // final one. Trimming here would glue numbers to words.
    if (defaultWithMark.startsWith(kDefaultMark))
        return defaultWithMark.mid(1);
    // Texts from the macro carry the mark and do not get this far; this serves a direct call with
    // an unmarked default. Such a text comes back whole, because dropping the first character
    // without the test would turn "Ok" into "k". An empty default also ends here, as it does not
    // start with the mark, and gives an empty text.
    return defaultWithMark;
}

// The key is derived from the function's own name, so the two cannot drift apart.
#define ZV_LOCALISED_TEXT(Name, Text)                                                      \
    QString Name(const QString& languageCode)                                              \
    {                                                                                      \
        return SystemGetLocalizedString(QStringLiteral("Localisation." #Name),             \
                                        QString::fromUtf8(u8"\u2021" Text), languageCode); \
    }

// Messages, questions and explanations of dialog boxes

ZV_LOCALISED_TEXT(Txt_AideNonDispo,
    u8"L'aide n'est pas disponible pour ¿%.\n"
    u8"Veuillez lire “¿%”.\n"
    u8" \n"
    u8"Cette version a été compilée pour ¿% le ¿%.")
ZV_LOCALISED_TEXT(Txt_CalculEnCours, u8"Des calculs sont en cours, souhaitez-vous les stopper ?")
ZV_LOCALISED_TEXT(Txt_CeFichContPasNb1er,
    u8"Ce fichier ne contient pas de nombres premiers.\r"
    u8"Souhaitez-vous enregistrer vos nombres premiers dans ce fichier ?")
ZV_LOCALISED_TEXT(Txt_CeciEffSonCont, u8"Cela aura pour effet d'effacer son contenu actuel.")
ZV_LOCALISED_TEXT(Txt_EcrireMailImposs, u8"Impossible d'écrire ce message.")
ZV_LOCALISED_TEXT(Txt_ErrDeDecomp,
    u8"Il y a une erreur de décomposition !\r"
    u8"Nombre Décomposé = ¿% \r"
    u8"Nombre Recomposé = ¿% ")
ZV_LOCALISED_TEXT(Txt_ErrTranscBase,
    u8"Il y a une erreur de transcription de base !\r"
    u8"Résultat ¿% \r"
    u8"depuis base 10 = ¿% \r"
    u8"depuis base ¿% = ¿% ")
ZV_LOCALISED_TEXT(Txt_ErreurEcritFich, u8"Il y a eu une erreur pendant l'écriture du fichier.")
ZV_LOCALISED_TEXT(Txt_ErreurLectFich, u8"Il y a eu une erreur pendant la lecture du fichier.")
ZV_LOCALISED_TEXT(Txt_IlYaNouvNbPrem,
    u8"Il y a ¿% nouveaux nombres premiers, souhaitez vous les enregistrer ?")
ZV_LOCALISED_TEXT(Txt_LimiteMemoire,
    u8"La liste des nombres premiers a atteint la limite de mémoire qui lui est réservée, le calcul a été arrêté.")
ZV_LOCALISED_TEXT(Txt_MerciContactAuteur, u8"Merci de contacter l'auteur du logiciel")
ZV_LOCALISED_TEXT(Txt_OuvrDossImposs, u8"Impossible d'ouvrir ce dossier.")
ZV_LOCALISED_TEXT(Txt_OuvrFichImposs, u8"Impossible d'ouvrir ce fichier.")
ZV_LOCALISED_TEXT(Txt_OuvrPageImposs, u8"Impossible d'ouvrir cette page web.")
ZV_LOCALISED_TEXT(Txt_Rempl_Imposs, u8"Remplacement impossible !")
ZV_LOCALISED_TEXT(Txt_ResetMonnaiDef, u8"Remettre les devises par défaut ?")
ZV_LOCALISED_TEXT(Txt_SiVsVoulezConservNbPrem,
    u8"Si vous souhaitez conserver les nombres premiers calculés, vous devrez sélectionner un fichier depuis la fenêtre Liste des Nombres Premiers.")
ZV_LOCALISED_TEXT(Txt_Ver_MaJ_impo,
    u8"Impossible de vérifier les mises à jour pour le moment, veuillez vérifier votre connexion internet ou réessayer plus tard.")
ZV_LOCALISED_TEXT(Txt_Ver_Nouv, u8"Une nouvelle mise à jour est disponible.")
ZV_LOCALISED_TEXT(Txt_Ver_a_jour, u8"Cette version est à jour.")
ZV_LOCALISED_TEXT(Txt_VoulVsConservFich,
    u8"Souhaitez-vous conserver le fichier de nombres premiers que vous aviez préalablement sélectionné ou ne plus utiliser de fichier ?")
ZV_LOCALISED_TEXT(Txt_VsPouvPasMettre0,
    u8"Vous ne pouvez pas mettre 0 nombre premier par ligne, cette valeur a été remise à 10 !")

// Texts of fields, labels, lists, file dialogs and files; engine error texts; defaults

ZV_LOCALISED_TEXT(A_LangLoc, u8"fr")
ZV_LOCALISED_TEXT(Txt_Attente, u8"\u2026")
ZV_LOCALISED_TEXT(Txt_Centime, u8"centime")
ZV_LOCALISED_TEXT(Txt_Centimes, u8"centimes")
ZV_LOCALISED_TEXT(Txt_Monnaie, u8"euro")
ZV_LOCALISED_TEXT(Txt_Monnaies, u8"euros")
ZV_LOCALISED_TEXT(Txt_EnBase, u8"en base ")
ZV_LOCALISED_TEXT(Txt_EntrerNbreAuDessousDe,
    u8"Vous devez entrer un nombre en dessous d'un billion (mille milliards) !")
ZV_LOCALISED_TEXT(Txt_EntrerUnNbrePositif, u8"Vous devez entrer un nombre positif !")
ZV_LOCALISED_TEXT(Txt_ErrBase, u8"#Erreur Base !")
ZV_LOCALISED_TEXT(Txt_ErrNbre, u8"#Erreur Nbre !")
ZV_LOCALISED_TEXT(Txt_FichiersTexte, u8"Fichiers texte")
ZV_LOCALISED_TEXT(Txt_NbreDeNbPrem, u8"Nombre de Nombres Premiers")
ZV_LOCALISED_TEXT(Txt_NombresPremiers, u8" nombres premiers")
ZV_LOCALISED_TEXT(Txt_PasDeFichNbPremSelect, u8"Pas de fichier de nombres premiers sélectionné")
ZV_LOCALISED_TEXT(Txt_PlusGdNbrePossible, u8"Plus grand nombre possible = ")
ZV_LOCALISED_TEXT(Txt_PourLesGdsNbres,
    u8"Pour les grands nombres, cliquez Décomposer.\r"
    u8"Cela peut être long.")
ZV_LOCALISED_TEXT(Txt_SelectDossSauv, u8"Sélectionner le dossier de sauvegarde :")
ZV_LOCALISED_TEXT(Txt_SelectFichierNbPrem, u8"Sélectionner le Fichier des Nombres Premiers :")

// Button captions

ZV_LOCALISED_TEXT(Btn_Annuler, u8"Annuler")
ZV_LOCALISED_TEXT(Btn_CalcPrems, u8"Calculer Nbres 1ers jusqu'à :")
ZV_LOCALISED_TEXT(Btn_ChangFich, u8"Changer Fichier")
ZV_LOCALISED_TEXT(Btn_ChoixFich, u8"Choisir Fichier")
ZV_LOCALISED_TEXT(Btn_Decomposer, u8"Décomposer")
ZV_LOCALISED_TEXT(Btn_DejDon, u8"J'ai déjà donné !")
ZV_LOCALISED_TEXT(Btn_Enreg, u8"Enregistrer")
ZV_LOCALISED_TEXT(Btn_FAQ, u8"FAQ")
ZV_LOCALISED_TEXT(Btn_FaireDon, u8"Faire un don\u2026")
ZV_LOCALISED_TEXT(Btn_Fermer, u8"Fermer")
ZV_LOCALISED_TEXT(Btn_Garder, u8"Garder")
ZV_LOCALISED_TEXT(Btn_Historic, u8"Historique")
ZV_LOCALISED_TEXT(Btn_LireAbout, u8"Lire À propos")
ZV_LOCALISED_TEXT(Btn_NePasEnreg, u8"Ne pas enregistrer")
ZV_LOCALISED_TEXT(Btn_NePasQuit, u8"Ne pas quitter")
ZV_LOCALISED_TEXT(Btn_NePlusUtiliser, u8"Ne plus utiliser")
ZV_LOCALISED_TEXT(Btn_Ok, u8"Ok")
ZV_LOCALISED_TEXT(Btn_Quit, u8"Quitter")
ZV_LOCALISED_TEXT(Btn_SauvFich, u8"Sauver Fichier")
ZV_LOCALISED_TEXT(Btn_SiteWeb, u8"Site Web")
ZV_LOCALISED_TEXT(Btn_StopEtQuit, u8"Stopper et quitter")

// Menu captions

ZV_LOCALISED_TEXT(Menu_Aide, u8"Aide")
ZV_LOCALISED_TEXT(Menu_AideAide, u8"Aide Zorvane")
ZV_LOCALISED_TEXT(Menu_AppleApropos, u8"À propos de Zorvane")
ZV_LOCALISED_TEXT(Menu_AppleVMaJ, u8"Vérifier les mises à jour\u2026")
ZV_LOCALISED_TEXT(Menu_ChoiFichNbP, u8"Choisir Fichier des Nombres Premiers\u2026")
ZV_LOCALISED_TEXT(Menu_Edit, u8"Édition")
ZV_LOCALISED_TEXT(Menu_EditClear, u8"Effacer")
ZV_LOCALISED_TEXT(Menu_EditCopy, u8"Copier")
ZV_LOCALISED_TEXT(Menu_EditCut, u8"Couper")
ZV_LOCALISED_TEXT(Menu_EditPaste, u8"Coller")
ZV_LOCALISED_TEXT(Menu_EditSelectAll, u8"Tout sélectionner")
ZV_LOCALISED_TEXT(Menu_Fichier, u8"Fichier")
ZV_LOCALISED_TEXT(Menu_Preferences, u8"Préférences\u2026")
ZV_LOCALISED_TEXT(Menu_SauvFichNbP, u8"Enregistrer Nombres Premiers sous\u2026")

// Window titles; group box, check box and segment captions; labels; help tags

ZV_LOCALISED_TEXT(WinChargNb1ersTitre, u8"Chargement des Nombres Premiers")
ZV_LOCALISED_TEXT(WinSauvNb1ersTitre, u8"Sauvegarde des Nombres Premiers")
ZV_LOCALISED_TEXT(WinNbresTitre, u8"Liste des Nombres Premiers")
ZV_LOCALISED_TEXT(WinPref_Title, u8"Préférences")
ZV_LOCALISED_TEXT(GpBox1, u8"Conversion de Base")
ZV_LOCALISED_TEXT(GpBox2, u8"Décomposition en Nombres Premiers")
ZV_LOCALISED_TEXT(GpBox3, u8"Conversion en Lettres")
ZV_LOCALISED_TEXT(BevButtListe, u8"Liste Nb 1ers")
ZV_LOCALISED_TEXT(ChBoxFormatAuto, u8"Format Auto")
ZV_LOCALISED_TEXT(ChBoxMajusc, u8"Première lettre en majuscule")
ZV_LOCALISED_TEXT(Pref_ChBoxAutoUpdt, u8"Vérifier automatiquement les mises à jour")
ZV_LOCALISED_TEXT(StTextAffDu, u8"Afficher Nbres 1ers du")
ZV_LOCALISED_TEXT(StTextAffAu, u8"au")
ZV_LOCALISED_TEXT(StTextEme, u8"ème")
ZV_LOCALISED_TEXT(StTextFormNbre, u8"Formatage des nombres")
ZV_LOCALISED_TEXT(StText_VolSfx, u8"Effets sonores :")
ZV_LOCALISED_TEXT(EditFieldAffAu_HT, u8"Entrer 0 afin d'afficher jusqu'au dernier nombre premier")
ZV_LOCALISED_TEXT(EdFieldNbNbresLigne_HT,
    u8"Entrer ici la quantité de nombres premiers que vous voulez par ligne dans le fichier")
ZV_LOCALISED_TEXT(Btn_ChangFich_HT,
    u8"Maj+clic pour sauvegarder ce fichier\r"
    u8"Ctrl+clic pour éditer le fichier texte dans l'éditeur de texte")
ZV_LOCALISED_TEXT(Btn_SauvFich_HT,
    u8"Maj+clic pour choisir un fichier existant\r"
    u8"Ctrl+clic pour éditer le fichier texte dans l'éditeur de texte")

// Texts of the information window

ZV_LOCALISED_TEXT(Infos_StTextCopRight, u8". Tous droits réservés.")
ZV_LOCALISED_TEXT(Infos_Text_Don,
    u8"Un don serait apprécié afin de m'aider à continuer le développement de ce programme, car cela a un coût. Outre le temps passé, je dois payer mes licences.\r"
    u8" \r"
    u8"Il suffit de cliquer le bouton «\u00A0Faire un don\u2026\u00A0» ci-dessous, même si vous ne faites pas de don, pour ne plus voir apparaître cette fenêtre.\r"
    u8" \r"
    u8"Merci beaucoup.")
ZV_LOCALISED_TEXT(Infos_Texte,
    u8"Ce programme permet plusieurs choses :\n"
    u8" \n"
    u8"☞ Convertir un nombre de n'importe quelle base en n'importe quelle base (vous pouvez entrer votre nombre dans la zone du haut en base 10, ou dans la zone au-dessous dans la base spécifiée).\n"
    u8" \n"
    u8"☞ Décomposer un nombre en nombres premiers. La liste des nombres premiers peut être conservée dans un fichier.\n"
    u8" \n"
    u8"☞ Transcrire ce nombre en lettres. La transcription suit les règles de deux scripts, le premier pour le français par l'auteur du script français (https://example.invalid/fr) et le second pour l'anglais par l'auteur du script anglais (https://example.invalid/en).\n"
    u8"Saisissez simplement les devises dans les zones prévues (Ctrl+clic ⧉ pour remettre les valeurs par défaut).\n"
    u8" \n"
    u8" \n"
    u8"Cliquez sur le bouton ⧉ afin de copier la zone correspondante dans le presse-papiers.\n"
    u8" \n"
    u8" \n"
    u8"Pressez la touche Échap pour stopper un calcul.\n"
    u8" \n"
    u8" \n"
    u8"\n"
    u8" \n"
    u8"Cordialement,\n"
    u8"L'équipe de développement et ses contributeurs.\n"
    u8" \n"
    u8"Toutes les suggestions sont les bienvenues.\n"
    u8"Si vous remarquez des dysfonctionnements, merci de nous le faire savoir. \n"
    u8" \n"
    u8"Ce programme crée un dossier nommé “fr.Pellowin.Zorvane Datas” dans le dossier “.config” de votre dossier personnel.\n"
    u8"Les auteurs déclinent toutes responsabilités quant à l'utilisation de ce logiciel. Ils ne sauraient être tenus responsables d'une quelconque perte de données suite à l'utilisation de ce logiciel.\n"
    u8" \n"
    u8" \n"
    u8"Un grand merci aux personnes suivantes pour les tests et les localisations.\n"
    u8"Localisation Anglaise : l'équipe de traduction")

#undef ZV_LOCALISED_TEXT

} // namespace Localisation
