#pragma once

#include "platform/Firebird.h"
#include "platform/ModeloChaveado.h"
#include "shell/untPesquisa.h"
#include "shell/untSeams.h"

class LeitorSerial;

// "Pesquisa de produtos - Tabela de Preços": every product by description with its purchase-unit
// stock figures and a reorder suggestion. A letter or digit asks for a description, barcode,
// reference or code; with a fixed reader a scanned code goes to its barcode.
class TfrmPesProdPed : public TfrmPesquisa {
    Q_OBJECT
public:
    TfrmPesProdPed(fb::Conexao &conexao, bool leitorFixo, QString portaLeitor, QWidget *parent = nullptr);

    ModeloChaveado *qrPadrao;

    void abrirLista();
    // Positions the list on the answer's product; "Produto não encontrado" and the first row when none.
    void pesquisar(const QString &resposta);
    // A code read by the reader: its digits as the start of a barcode.
    void codigoLido(const QString &codigo);
    void done(int resultado) override;

protected:
    void buscar(QChar c) override;
    QVariant valorLinha(int linha, const QString &coluna) const override;
    void showEvent(QShowEvent *e) override;

private:
    void irPara(const std::optional<QString> &chave, const QString &mensagem);

    fb::Conexao &m_conexao;
    bool m_leitorFixo;
    QString m_portaLeitor;
    LeitorSerial *m_leitor;
};

// Shows the list; the chosen product's columns (COD, DESCRICAO, CUSTO_C, ...), or none.
EscolhaPesquisa pesquisarProdutoPedidoJanela();
extern PontoModal<EscolhaPesquisa()> pontoPesquisarProdutoPedido;
