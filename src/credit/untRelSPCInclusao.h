#pragma once

#include "shell/untRelatorioBase.h"

// The credit-bureau form of one customer: "FICHA DE CLIENTE PARA INCLUSÃO NO SPC" to list a debt,
// "FICHA DE CLIENTE PARA REGULARIZAÇÃO NO SPC" once a listed instalment is paid. The caller
// names the customer, sets the four labels and previews it.
class TfrmRelSPCInclusao : public TfrmRelatorioBase {
public:
    TfrmRelSPCInclusao(fb::Conexao &conexao, QString caixa);

    // The customer (TBCLIENTES.COD) the form is about.
    void definirCliente(const QString &cod);

    QString lbTitulo = QStringLiteral("FICHA DE CLIENTE PARA INCLUSÃO NO SPC");
    // The four labels the caller fills; their design texts until then.
    QString lbDataCompra = QStringLiteral("DATA DA COMPRA: ");
    QString lbVencimento = QStringLiteral("VENCIMENTO: ");
    QString lbValor = QStringLiteral("VALOR");
    QString lbDoc = QStringLiteral("DOC.:");

    // The regularisation of a paid instalment: its title and labels.
    void regularizacao(const QDate &vencimento, const QString &parcela, Decimal valor, const QDate &pagamento);

protected:
    void montarBandas(rel::Relatorio &relatorio) override;
};
