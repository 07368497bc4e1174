#include "platform/TraducaoQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>

namespace {

const QLocale Brasil(QLocale::Portuguese, QLocale::Brazil);
constexpr char VariavelLocalidade[] = "LC_ALL";
// Marks an LC_ALL that was not set at all.
const QByteArray SemValor = QByteArrayLiteral("\x01");

} // namespace

bool instalarTraducaoQt()
{
    QLocale::setDefault(Brasil);
    static QTranslator *traducao = nullptr;
    if (traducao)
        return true;
    auto *t = new QTranslator(QCoreApplication::instance());
    if (!t->load(Brasil, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    traducao = t;
    return true;
}

QByteArray assumirLocalidadeBR()
{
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
    std::setlocale(LC_ALL, "");
}
