#pragma once

#include "credit/regras/ConsultaCrediario.h"
#include "shell/untRelatorioBase.h"

#include <QDate>

// "DETALHES DAS VENDAS EM CREDIÁRIO - PARCELAS ABERTAS": one block per credit sale of the customer
// with open instalments (the sale, its items, its open instalments), then the console's totals.
class TfrmRelDetVendasCred : public TfrmRelatorioBase {
public:
    TfrmRelDetVendasCred();
    TfrmRelDetVendasCred(fb::Conexao &conexao, QString caixa);

    // :cli and :dt of the sales and of their instalments.
    void definirCliente(const QString &cliente, const QDate &dt);
    // The four captions the opener fills: the customer under the title and the three totals,
    // each formatted "%12.2n" and trimmed.
    void definirLegendas(const QString &cod, const QString &nome, const TotaisCrediario &totais);

    QString lbCliente = QStringLiteral("CLIENTE: ");
    QString lbPrincipal = QStringLiteral("VALOR PRINCIPAL: R$ ");
    QString lbJuros = QStringLiteral("VALOR DOS JUROS: R$ ");
    QString lbCorrigido = QStringLiteral("VALOR CORRIGIDO: R$ ");

    // The blocks as printed rows: TIPO "V" a sale, "TI" the item titles, "I" an item, "TP" the
    // instalment titles, "P" an instalment.
    std::shared_ptr<const rel::Tabela> lerBlocos();

protected:
    void montarBandas(rel::Relatorio &r) override;

private:
    QString m_cliente;
    QDate m_dt;
};
