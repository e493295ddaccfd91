// Qt's own texts come out in French once its translations are installed.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "qt_translations.h"

class TestQtTranslations : public QObject {
    Q_OBJECT

private slots:
    void standardTextsSpeakFrench()
    {
        // The English box has to come before the installation, which affects the whole
        // application. It shows that the French texts below come from installQtFrench() and were
        // not there already.
        QDialogButtonBox english(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
        QCOMPARE(english.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));

        QVERIFY(installQtFrench());
        QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("Enregistrer"));
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuler"));
        QFileDialog files;
        // Only Qt's own dialog is built from widgets such as lookInLabel; a native one could leave
        // findChild() with nothing to return.
        files.setOption(QFileDialog::DontUseNativeDialog);
        QCOMPARE(files.findChild<QLabel*>(QStringLiteral("lookInLabel"))->text(), QStringLiteral("Voir dans :"));
    }
};

QTEST_MAIN(TestQtTranslations)
#include "tst_qt_translations.moc"
