#pragma once

// The collection letters: one customer per A4 page, a mailer folded in three. At the top the
// greeting and the template's text, printed as stored and justified; then the framed figures;
// then the sender (logo, LOJA, CAB1, CAB2, CAB4) and the customer's address, each after a
// "Dobre Aqui" mark.

#include "shell/untRelatorioBase.h"

#include <QList>
#include <QPair>

// The templates (NOME, COD) by name.
QList<QPair<QString, QString>> cartasPorNome(fb::Conexao &conexao);

class RelatorioCarta : public TfrmRelatorioBase {
public:
    RelatorioCarta(fb::Conexao &conexao, QString caixa);

    // The template of that code; the first by name when none is given or it no longer exists.
    void escolherCarta(const QString &cod);
    const QString &textoCarta() const { return m_texto; }

protected:
    void montarBandas(rel::Relatorio &relatorio) override;
    // The lines of the framed box of figures of one row.
    virtual QStringList figuras(const rel::Contexto &ctx) const = 0;
    // The note below the box (none by default).
    virtual QString observacao(const rel::Contexto &) const { return {}; }

private:
    QString m_texto;
};

// The current-account letter: the customers of the period whose balance is still owed.
class TfrmRelCarta : public RelatorioCarta {
public:
    TfrmRelCarta(fb::Conexao &conexao, QString caixa);
    void definirPeriodo(const QDate &data, const QDate &df);

protected:
    QStringList figuras(const rel::Contexto &ctx) const override;
};

// The customers with a balance whose last credit movement fell in the period.
inline constexpr const char *kSqlEmCobranca =
    "select * from TBCLIENTES\n"
    "where (ULTMOVCRED between :data and :df)\n"
    "AND (SALDOCC > 0)\n"
    "ORDER BY NOME";
