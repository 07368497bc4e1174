#pragma once

#include "credit/GradeCobranca.h"
#include "platform/Decimal.h"
#include "platform/relatorio/Exportacao.h"
#include "shell/untRelatorioBase.h"
#include "shell/untRotinas.h"
#include "shell/untSeams.h"

#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace apoio {

using Mensagens = RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)>;

inline QString linha1(const Mensagens &m, size_t i) { return std::get<0>(m.chamadas().at(i)); }
inline QString linha2(const Mensagens &m, size_t i) { return std::get<1>(m.chamadas().at(i)); }
inline QString ultima(const Mensagens &m) { return std::get<0>(m.ultima()); }

// Money as a window or a report shows it ("R$ 1.234,56").
inline Decimal lidoEmReais(const QString &texto)
{
    QString t = texto;
    t.remove(QStringLiteral("R$")).remove(u'.').replace(u',', u'.');
    const auto d = Decimal::deTexto(t.trimmed());
    EXPECT_TRUE(d.has_value()) << texto.toStdString();
    return d.value_or(Decimal());
}

// A picture of the window in CORVANTEL_CAPTURA_DIR, when that is set.
inline void capturar(QWidget &janela, const char *nome)
{
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        janela.grab().save(pasta + u'/' + QLatin1String(nome) + QStringLiteral(".png"));
}

// The report as PDF in CORVANTEL_CAPTURA_DIR, when that is set.
inline void capturar(const rel::Documento &documento, const char *nome)
{
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        rel::exportar(documento, rel::FormatoExportacao::Pdf, pasta + u'/' + QLatin1String(nome) + QStringLiteral(".pdf"));
}

// Runs `imprimir` and gives back the report it shows in the preview, or none when it shows none;
// captured as `nome` when one is given.
inline std::shared_ptr<const rel::Documento> documentoImpresso(const std::function<void()> &imprimir,
                                                              const char *nome = nullptr)
{
    std::shared_ptr<const rel::Documento> visto;
    RoteiroModal preview(pontoVisualizarRelatorio);
    preview.responderCom([&](const auto &c) {
        visto = std::get<0>(c);
        return 0;
    });
    imprimir();
    if (visto && nome)
        capturar(*visto, nome);
    return visto;
}

// The texts of one column of a query grid, every row fetched.
inline QStringList coluna(ModeloColunas *m, const QString &nome)
{
    QStringList l;
    m->buscarTudo();
    for (int i = 0; i < m->rowCount(); ++i)
        l << m->index(i, m->coluna(nome)).data().toString();
    return l;
}

// Types as the user would, so the window sees the change.
inline void digitar(QLineEdit *campo, const QString &texto)
{
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Delete);
    campo->home(false);
    QTest::keyClicks(campo, texto);
}

} // namespace apoio
