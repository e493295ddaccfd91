#pragma once
// Qt's own texts (its file dialogs, standard buttons and the text fields'
// context menus) in the program's language, French.

// Installs Qt's French translations, from where Qt keeps its translations, on
// the running application. False when they cannot be loaded: Qt's texts then
// stay in English.
bool installQtFrench();
