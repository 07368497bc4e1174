#pragma once

#include "shell/untRelatorioBase.h"

#include <QHash>

#include <memory>

// "Corvantel - Impressão de Carnês": the instalment booklet of one document, one band per
// instalment: the customer's part on the left (logo, store block, the instalment's text, value,
// customer, document, purchase date, daily interest, due date and three boxes filled in at
// payment) and the shop's part on the right.
class TfrmRelCarne : public TfrmRelatorioBase {
public:
    // On the data module's main connection and this workstation's cash box.
    TfrmRelCarne();
    TfrmRelCarne(fb::Conexao &conexao, QString caixa);

    static const QString qrContas;   // the document's instalments, in the database's order
    static const QString qrClientes; // the customer of an instalment

    // The parameter DOC of qrContas: a posting's NUMERODOC or a sale's code.
    void definirDocumento(const QString &documento);
    // Opens the instalments, their customers and this cash box's options; sets the page.
    void abrirConsultas();

    // Code and name of the customers of the open instalments.
    const QHash<QString, QString> &clientes() const { return *m_clientes; }

protected:
    void montarBandas(rel::Relatorio &relatorio) override;

private:
    std::shared_ptr<QHash<QString, QString>> m_clientes;
};

// The page of the booklet after the options: 210 x 297 mm with margins 15/1/5/1 mm; FOLHA 140
// with PORTANAOFISCAL "SIMX" is 290 mm high with a bottom margin of 140 mm; FOLHA 140 otherwise
// is FOLHA mm high with 10 mm; without an option row the bottom margin is 140 mm.
rel::Papel papelCarne(const CabecalhoRelatorio &opcoes);

// The opening protocol of the booklet, for a posting or a sale: create it, set DOC, open its
// three queries, show the preview, close and free it.
void ImprimirCarne(fb::Conexao &conexao, const QString &caixa, const QString &documento);
void ImprimirCarne(const QString &documento);
