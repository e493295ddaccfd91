// The menu bar MenuBar1: File, Edit and Help. Its items are App's, made with
// the first bar; the seven that the program answers itself are bound to App's
// handlers by item name.
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <utility>

#include "app.h"
#include "edit_menu.h"
#include "fncts_flags.h"
#include "localisation.h"

namespace {

// The seven items that the program answers itself, with their handlers.
using Handler = bool (App::*)();
const std::pair<const char*, Handler> handledItems[] = {
    {"AideAide", &App::_AideAide_Action},
    {"AppleAPropos", &App::_AppleAPropos_Action},
    {"AppleDon", &App::_AppleDon_Action},
    {"ApplePrefs", &App::_ApplePrefs_Action},
    {"AppleVMaJ", &App::_AppleVMaJ_Action},
    {"FichChoixFichNbP", &App::_FichChoixFichNbP_Action},
    {"FichSauvFichNbP", &App::_FichSauvFichNbP_Action},
};

// A localised caption is shown as it is written: an "&" in it is a character,
// not the mark of an access key.
QString localised(const QString& caption)
{
    QString text = caption;
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// A menu title with its access key, as Linux users expect: Alt and the
// underlined letter open the menu. The key is the first letter of the caption
// that matches `key`, whatever its case; a caption without it shows none.
QString withAccessKey(const QString& caption, QChar key)
{
    QString text = localised(caption);
    const qsizetype at = text.indexOf(key, 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.insert(at, QLatin1Char('&'));
    return text;
}

QMenu* addMenu(QMenuBar* bar, const char* name, const QString& caption, QChar accessKey)
{
    auto* menu = new QMenu(withAccessKey(caption, accessKey), bar);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    bar->addMenu(menu);
    return menu;
}

// Shows the item of that name in the menu. Its action is the owner's, made
// by the first bar; a later bar (for a new main window) shows the same
// action, with its keys, its handlers and its state.
QAction* addItem(QObject* owner, QMenu* menu, const char* name, const QString& text,
                 const QKeySequence& shortcut = QKeySequence(), QAction::MenuRole role = QAction::NoRole)
{
    auto* action = owner->findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    if (action == nullptr) {
        action = new QAction(text, owner);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        action->setMenuRole(role);
    }
    menu->addAction(action);
    return action;
}

// An item's keys followed by the platform's keys for one of Qt's standard
// commands. The headless platform follows Windows' conventions, where quitting
// has no key: `fallback` stands in wherever the platform names none, so the
// item answers the same keys whatever platform shows the window.
QList<QKeySequence> withStandardKeys(QList<QKeySequence> keys, QKeySequence::StandardKey command,
                                     const QKeySequence& fallback)
{
    QList<QKeySequence> standard = QKeySequence::keyBindings(command);
    if (standard.isEmpty())
        standard.append(fallback);
    for (const QKeySequence& key : standard)
        if (!keys.contains(key))
            keys.append(key);
    return keys;
}

// A separator belongs to its menu and goes with it.
void addSeparator(QMenu* menu, const char* name)
{
    menu->addSeparator()->setObjectName(QLatin1String(name));
}

// Lets no key reach the items it watches while a modal window stands or a
// popup (a menu, the list of a box) is open. Qt itself passes over an
// application-wide key under a modal window, but not while a popup is open,
// even one in that modal window.
class WaitingKeyGuard final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut
            && (QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QMenuBar* App::MenuBar1()
{
    if (!menuBar_)
        buildMenuBar();
    return menuBar_;
}

void App::buildMenuBar()
{
    const bool firstBar = menuItem(QStringLiteral("FichierQuitter")) == nullptr;
    auto* bar = new QMenuBar();
    bar->setObjectName(QStringLiteral("MenuBar1"));
    menuBar_ = bar;

    QMenu* file = addMenu(bar, "FichMenu", Localisation::Menu_Fichier(), QLatin1Char('F'));
    addItem(this, file, "FichChoixFichNbP", localised(Localisation::Menu_ChoiFichNbP()), QKeySequence(Qt::CTRL | Qt::Key_O));
    addItem(this, file, "FichSauvFichNbP", localised(Localisation::Menu_SauvFichNbP()), QKeySequence(Qt::CTRL | Qt::Key_S));
    addSeparator(file, "UntitledSeparator0");
    QAction* exitItem = addItem(this, file, "FichierQuitter", QStringLiteral("&Quitter"), QKeySequence(), QAction::QuitRole);

    // D, which every keyboard has, where the É of the title is on few.
    QMenu* edit = addMenu(bar, "EditMenu", Localisation::Menu_Edit(), QLatin1Char('D'));
    QList<QAction*> editing;
    editing << addItem(this, edit, "EditUndo", QStringLiteral("&Annuler"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    addSeparator(edit, "UntitledSeparator");
    editing << addItem(this, edit, "EditCut", localised(Localisation::Menu_EditCut()), QKeySequence(Qt::CTRL | Qt::Key_X));
    editing << addItem(this, edit, "EditCopy", localised(Localisation::Menu_EditCopy()), QKeySequence(Qt::CTRL | Qt::Key_C));
    editing << addItem(this, edit, "EditPaste", localised(Localisation::Menu_EditPaste()), QKeySequence(Qt::CTRL | Qt::Key_V));
    editing << addItem(this, edit, "EditClear", localised(Localisation::Menu_EditClear()));
    editing << addItem(this, edit, "EditSelectAll", localised(Localisation::Menu_EditSelectAll()), QKeySequence(Qt::CTRL | Qt::Key_A));
    addSeparator(edit, "UntitledSeparator0");
    addItem(this, edit, "ApplePrefs", localised(Localisation::Menu_Preferences()), QKeySequence(Qt::CTRL | Qt::Key_Comma),
            QAction::PreferencesRole);

    QMenu* help = addMenu(bar, "AideMenu", Localisation::Menu_Aide(), QLatin1Char('A'));
    QAction* helpItem = addItem(this, help, "AideAide", localised(Localisation::Menu_AideAide()));
    addSeparator(help, "UntitledSeparator2");
    addItem(this, help, "AppleAPropos", localised(Localisation::Menu_AppleApropos()), QKeySequence(),
            QAction::ApplicationSpecificRole);
    addItem(this, help, "AppleDon", localised(Localisation::Btn_FaireDon()), QKeySequence(),
            QAction::ApplicationSpecificRole);
    addSeparator(help, "UntitledSeparator1");
    addItem(this, help, "AppleVMaJ", localised(Localisation::Menu_AppleVMaJ()), QKeySequence(),
            QAction::ApplicationSpecificRole);

    if (firstBar) {
        // The desktop's quit key (Ctrl+Q) takes the item's road: the main
        // window's closing check, with its questions.
        exitItem->setShortcuts(withStandardKeys({}, QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));
        connect(exitItem, &QAction::triggered, this, &App::quitRequested);
        // Ctrl+? shows first in the menu; the desktop's help key (F1) answers too.
        helpItem->setShortcuts(withStandardKeys({QKeySequence(Qt::CTRL | Qt::Key_Question)},
                                                QKeySequence::HelpContents, QKeySequence(Qt::Key_F1)));
        for (QAction* action : editing) {
            const QString name = action->objectName();
            connect(action, &QAction::triggered, this, [name] { EditMenu::run(name); });
        }
        EditMenu::followFocus(this);
        // The bar sits in the main window, yet the File, Help and Preferences
        // items serve the whole program: their keys answer from any of its
        // windows, but never while a modal window stands, nor while a menu or
        // a list is open (as the main window's keys never did), nor while the
        // item is disabled (Qt fires no key of a disabled action). The Edit
        // items keep to the main window: elsewhere their keys belong to the
        // focused field.
        auto* guard = new WaitingKeyGuard(this);
        for (const char* name : {"FichChoixFichNbP", "FichSauvFichNbP", "FichierQuitter", "ApplePrefs", "AideAide"}) {
            QAction* item = menuItem(QLatin1String(name));
            item->setShortcutContext(Qt::ApplicationShortcut);
            item->installEventFilter(guard);
        }
    }

    for (QMenu* menu : {file, edit, help}) {
        connect(menu, &QMenu::aboutToShow, this, &App::Event_MenuBarSelected);
        // Enabled states matter only while a menu shows. Qt fires no shortcut
        // of a disabled action, so once the menus are closed every item is
        // enabled again and each action decides for itself when it runs.
        connect(menu, &QMenu::aboutToHide, this, [this, file, edit, help] {
            if (file->isVisible() + edit->isVisible() + help->isVisible() > 1)
                return;
            for (QAction* action : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
                action->setEnabled(true);
        });
    }
    connect(edit, &QMenu::aboutToShow, edit, [edit] { EditMenu::updateItems(edit); });
    connect(bar, &QMenuBar::triggered, bar, [bar] { EditMenu::returnFocus(bar); });
}

QAction* App::menuItem(const QString& name) const
{
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

void App::bindMenuHandlers()
{
    for (const auto& [name, handler] : handledItems) {
        if (QAction* item = menuItem(QLatin1String(name)))
            connect(item, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
    }
}

void App::Event_MenuBarSelected()
{
    for (const auto& handled : handledItems)
        if (QAction* item = menuItem(QLatin1String(handled.first)))
            item->setEnabled(Fncts::DrapMenu);
}
