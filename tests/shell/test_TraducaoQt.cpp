#include "platform/TraducaoQt.h"

#include <QCoreApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include <gtest/gtest.h>

// Qt's own file dialog speaks Portuguese once the translation is installed.
TEST(TraducaoQt, FileDialogButtonsInPortuguese)
{
    ASSERT_TRUE(instalarTraducaoQt()) << "qt6-translations-l10n is installed by scripts/dependencias.sh";
    EXPECT_TRUE(instalarTraducaoQt()); // a second call changes nothing

    QFileDialog dialogo(nullptr, QStringLiteral("Salvar relatório"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    auto *botoes = dialogo.findChild<QDialogButtonBox *>();
    ASSERT_TRUE(botoes);
    EXPECT_EQ(botoes->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    QStringList rotulos;
    for (auto *l : dialogo.findChildren<QLabel *>())
        rotulos << l->text();
    EXPECT_FALSE(rotulos.contains(QStringLiteral("Look in:"))) << rotulos.join('|').toStdString();
    // The file list's kinds too.
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
              QStringLiteral("Pasta"));
    // Widgets that read the default locale show Brazilian dates and numbers.
    EXPECT_EQ(QLocale().name(), QStringLiteral("pt_BR"));
    EXPECT_TRUE(QLocale().toString(QDate(2026, 12, 12), QStringLiteral("d MMM")).startsWith(QStringLiteral("12 dez")));
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
}
