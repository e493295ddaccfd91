#pragma once
// The program's named texts. Each function returns the text for the given
// language (empty: the user's language). Only French is stored, so every
// function returns its French default. Texts are never cached: ask again at
// each use, and ask again before comparing a field with an error text.
#include <QString>

namespace Localisation {

// The lookup behind every named text: returns the translation of the text with
// this key for the language, or else the default without its leading mark U+2021.
QString SystemGetLocalizedString(const QString& key, const QString& defaultWithMark,
                                 const QString& languageCode);

// Messages, questions and explanations of dialog boxes
QString Txt_AideNonDispo(const QString& languageCode = QString());
QString Txt_CalculEnCours(const QString& languageCode = QString());
QString Txt_CeFichContPasNb1er(const QString& languageCode = QString());
QString Txt_CeciEffSonCont(const QString& languageCode = QString());
// The desktop has no program to write a mail to the address.
QString Txt_EcrireMailImposs(const QString& languageCode = QString());
QString Txt_ErrDeDecomp(const QString& languageCode = QString());
QString Txt_ErrTranscBase(const QString& languageCode = QString());
QString Txt_ErreurEcritFich(const QString& languageCode = QString());
QString Txt_ErreurLectFich(const QString& languageCode = QString());
QString Txt_IlYaNouvNbPrem(const QString& languageCode = QString());
// The growth of the prime list stopped at the memory it may occupy.
QString Txt_LimiteMemoire(const QString& languageCode = QString());
QString Txt_MerciContactAuteur(const QString& languageCode = QString());
// The desktop has no program to open the folder, the file or the web page.
QString Txt_OuvrDossImposs(const QString& languageCode = QString());
QString Txt_OuvrFichImposs(const QString& languageCode = QString());
QString Txt_OuvrPageImposs(const QString& languageCode = QString());
QString Txt_Rempl_Imposs(const QString& languageCode = QString());
QString Txt_ResetMonnaiDef(const QString& languageCode = QString());
QString Txt_SiVsVoulezConservNbPrem(const QString& languageCode = QString());
QString Txt_Ver_MaJ_impo(const QString& languageCode = QString());
QString Txt_Ver_Nouv(const QString& languageCode = QString());
QString Txt_Ver_a_jour(const QString& languageCode = QString());
QString Txt_VoulVsConservFich(const QString& languageCode = QString());
QString Txt_VsPouvPasMettre0(const QString& languageCode = QString());

// Texts of fields, labels, lists, file dialogs and files; engine error texts; defaults
QString A_LangLoc(const QString& languageCode = QString());
QString Txt_Attente(const QString& languageCode = QString());
QString Txt_Centime(const QString& languageCode = QString());
QString Txt_Centimes(const QString& languageCode = QString());
QString Txt_Monnaie(const QString& languageCode = QString());
QString Txt_Monnaies(const QString& languageCode = QString());
QString Txt_EnBase(const QString& languageCode = QString());
QString Txt_EntrerNbreAuDessousDe(const QString& languageCode = QString());
QString Txt_EntrerUnNbrePositif(const QString& languageCode = QString());
QString Txt_ErrBase(const QString& languageCode = QString());
QString Txt_ErrNbre(const QString& languageCode = QString());
// The file dialogs' name for the prime file's type.
QString Txt_FichiersTexte(const QString& languageCode = QString());
QString Txt_NbreDeNbPrem(const QString& languageCode = QString());
QString Txt_NombresPremiers(const QString& languageCode = QString());
QString Txt_PasDeFichNbPremSelect(const QString& languageCode = QString());
QString Txt_PlusGdNbrePossible(const QString& languageCode = QString());
QString Txt_PourLesGdsNbres(const QString& languageCode = QString());
QString Txt_SelectDossSauv(const QString& languageCode = QString());
QString Txt_SelectFichierNbPrem(const QString& languageCode = QString());

// Button captions
QString Btn_Annuler(const QString& languageCode = QString());
QString Btn_CalcPrems(const QString& languageCode = QString());
QString Btn_ChangFich(const QString& languageCode = QString());
QString Btn_ChoixFich(const QString& languageCode = QString());
QString Btn_Decomposer(const QString& languageCode = QString());
QString Btn_DejDon(const QString& languageCode = QString());
QString Btn_Enreg(const QString& languageCode = QString());
QString Btn_FAQ(const QString& languageCode = QString());
QString Btn_FaireDon(const QString& languageCode = QString());
QString Btn_Fermer(const QString& languageCode = QString());
QString Btn_Garder(const QString& languageCode = QString());
QString Btn_Historic(const QString& languageCode = QString());
QString Btn_LireAbout(const QString& languageCode = QString());
QString Btn_NePasEnreg(const QString& languageCode = QString());
QString Btn_NePasQuit(const QString& languageCode = QString());
QString Btn_NePlusUtiliser(const QString& languageCode = QString());
QString Btn_Ok(const QString& languageCode = QString());
QString Btn_Quit(const QString& languageCode = QString());
QString Btn_SauvFich(const QString& languageCode = QString());
QString Btn_SiteWeb(const QString& languageCode = QString());
QString Btn_StopEtQuit(const QString& languageCode = QString());

// Menu captions
QString Menu_Aide(const QString& languageCode = QString());
QString Menu_AideAide(const QString& languageCode = QString());
QString Menu_AppleApropos(const QString& languageCode = QString());
QString Menu_AppleVMaJ(const QString& languageCode = QString());
QString Menu_ChoiFichNbP(const QString& languageCode = QString());
QString Menu_Edit(const QString& languageCode = QString());
QString Menu_EditClear(const QString& languageCode = QString());
QString Menu_EditCopy(const QString& languageCode = QString());
QString Menu_EditCut(const QString& languageCode = QString());
QString Menu_EditPaste(const QString& languageCode = QString());
QString Menu_EditSelectAll(const QString& languageCode = QString());
QString Menu_Fichier(const QString& languageCode = QString());
QString Menu_Preferences(const QString& languageCode = QString());
QString Menu_SauvFichNbP(const QString& languageCode = QString());

// Window titles; group box, check box and segment captions; labels; help tags
QString WinChargNb1ersTitre(const QString& languageCode = QString());
QString WinSauvNb1ersTitre(const QString& languageCode = QString());
QString WinNbresTitre(const QString& languageCode = QString());
QString WinPref_Title(const QString& languageCode = QString());
QString GpBox1(const QString& languageCode = QString());
QString GpBox2(const QString& languageCode = QString());
QString GpBox3(const QString& languageCode = QString());
QString BevButtListe(const QString& languageCode = QString());
QString ChBoxFormatAuto(const QString& languageCode = QString());
QString ChBoxMajusc(const QString& languageCode = QString());
QString Pref_ChBoxAutoUpdt(const QString& languageCode = QString());
QString StTextAffDu(const QString& languageCode = QString());
QString StTextAffAu(const QString& languageCode = QString());
QString StTextEme(const QString& languageCode = QString());
QString StTextFormNbre(const QString& languageCode = QString());
QString StText_VolSfx(const QString& languageCode = QString());
QString EditFieldAffAu_HT(const QString& languageCode = QString());
QString EdFieldNbNbresLigne_HT(const QString& languageCode = QString());
QString Btn_ChangFich_HT(const QString& languageCode = QString());
QString Btn_SauvFich_HT(const QString& languageCode = QString());

// Texts of the information window
QString Infos_StTextCopRight(const QString& languageCode = QString());
QString Infos_Text_Don(const QString& languageCode = QString());
QString Infos_Texte(const QString& languageCode = QString());

} // namespace Localisation
