#pragma once

#include "platform/Decimal.h"
#include "platform/Firebird.h"
#include "platform/ModeloConsulta.h"
#include "shell/untPesquisa.h"
#include "shell/untSeams.h"

class QCheckBox;
class QLabel;
class QRadioButton;

// Kinds of product the list may show (weights summed).
inline constexpr int PesoMateriaPrima = 1;
inline constexpr int PesoConsumo = 2;
inline constexpr int PesoImobilizado = 4;

// The product list's query for the ticked kinds: PC_LISTA_PRODUTOS(:DSC) without the kinds not
// ticked, with ESTOQUE >= :EST, in description order.
QString sqlListaProdutos(int pesos);
// EST: -10000 lists every product when "Listar produtos em falta" is ticked, else only those with
// stock (0.01 and above).
Decimal estoqueMinimo(bool emFalta);

// "Tarqo - Pesquisa de produtos".
class TfrmPesProd : public TfrmPesquisa {
    Q_OBJECT
public:
    explicit TfrmPesProd(fb::Conexao &conexao, QWidget *parent = nullptr);

    ModeloConsulta *qrPadrao;
    PainelTipoPesquisa tipoPesquisa;
    QCheckBox *cbMateriaPrima;   // "Listar matéria prima"
    QCheckBox *cbConsumo;        // "Listar itens de consumo "
    QCheckBox *cbImobilizado;    // "Listar itens do imobilizado"
    QCheckBox *cbEmFalta;        // "Listar produtos em falta"
    QLabel *lbMarca;
    QLabel *lbAplicacao;
    QLabel *lbEstoque;

    ModoPesquisa modo() const { return tipoPesquisa.modo(); }
    void definirModo(ModoPesquisa modo) { tipoPesquisa.definirModo(modo); }
    int pesos() const;

    // Runs the search of one answer (the prompt's result).
    void pesquisar(const QString &resposta);
    // Closes the list, takes the "em falta" box's stock limit and opens the list again when it
    // was open.
    void AplicarFiltroEstoque();
    // The parameters of the open list.
    const QVariantHash &parametros() const { return m_parametros; }
    const QString &sql() const { return m_sql; }

    bool teclaFuncao(int tecla) override;
    void done(int resultado) override;

protected:
    bool abreBusca(QChar c) const override;
    void buscar(QChar c) override;
    void showEvent(QShowEvent *e) override;

private:
    void posicionarNaLista(const QString &resposta);
    void mostrarInformacoes();

    fb::Conexao &m_conexao;
    QString m_sql;
    QVariantHash m_parametros;
};

extern TfrmPesProd *frmPesProd;

// Shows the product list. `emFalta` ticks or unticks "Listar produtos em falta" first (none:
// as it was left). The chosen product's columns (COD, DESCRICAO, PRECO, ...), or none.
EscolhaPesquisa PesquisarProduto(std::optional<bool> emFalta = std::nullopt);
extern PontoModal<EscolhaPesquisa(std::optional<bool>)> pontoPesquisarProduto;
EscolhaPesquisa pesquisarProdutoJanela(std::optional<bool> emFalta);
