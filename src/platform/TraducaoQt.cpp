/*
 * Turns Qt's own words and locale to Brazilian Portuguese in two separate steps. Around the making
 * of the application object, LC_ALL is switched and then given back, its earlier value travelling
 * through the caller. Once that object exists, the default locale is set and two translators are
 * installed on it.
 */
#include "platform/TraducaoQt.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>

namespace {

const QLocale Brasil(QLocale::Portuguese, QLocale::Brazil);
constexpr char VariavelLocalidade[] = "LC_ALL";

// The words of the file dialogs' "Tipo" column that Qt's pt_BR file leaves in English (it carries
// them under an older context).
class TiposDeArquivo : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *contexto, const char *texto, const char *, int) const override
    {
        if (qstrcmp(contexto, "QAbstractFileIconProvider") != 0 && qstrcmp(contexto, "QFileSystemModel") != 0)
            return {};
        static const QHash<QByteArray, QString> palavras{{"Folder", QStringLiteral("Pasta")},
                                                         {"Drive", QStringLiteral("Unidade")},
                                                         {"File", QStringLiteral("Arquivo")},
                                                         {"%1 File", QStringLiteral("Arquivo %1")},
                                                         {"Alias", QStringLiteral("Atalho")},
                                                         {"Shortcut", QStringLiteral("Atalho")},
                                                         {"Unknown", QStringLiteral("Desconhecido")}};
        return palavras.value(QByteArray(texto));
    }
};
// Marks an LC_ALL that was not set at all.
const QByteArray SemValor = QByteArrayLiteral("\x01");

} // namespace

bool instalarTraducaoQt()
{
    QLocale::setDefault(Brasil);
    // Set on success alone: a failed load can be tried again, and a later call does not stack a
    // second pair of translators.
    static QTranslator *traducao = nullptr;
    if (traducao)
        return true;
    auto *t = new QTranslator(QCoreApplication::instance());
    if (!t->load(Brasil, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    // Qt asks the translator installed last first, so these words win; the null string returned
    // for other texts sends the search on to the qtbase file.
    QCoreApplication::installTranslator(new TiposDeArquivo(QCoreApplication::instance()));
    traducao = t;
    return true;
}

QByteArray assumirLocalidadeBR()
{
    // qgetenv gives an empty array both for an unset and for an empty variable, hence the marker.
    const QByteArray anterior = qEnvironmentVariableIsSet(VariavelLocalidade) ? qgetenv(VariavelLocalidade) : SemValor;
    qputenv(VariavelLocalidade, QByteArrayLiteral("pt_BR.UTF-8"));
    return anterior;
}

void devolverLocalidade(const QByteArray &anterior)
{
    (void)QLocale::system(); // read now, while the environment says pt_BR; Qt keeps it
    if (anterior == SemValor)
        qunsetenv(VariavelLocalidade);
    else
        qputenv(VariavelLocalidade, anterior);
    // Has to follow the restoring above, because it reads the environment again.
    std::setlocale(LC_ALL, "");
}
