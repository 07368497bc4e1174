#pragma once

#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Corvantel - Selecionar Unidade": the entry, taxation and sale units of a staged NF-e item,
// the relation between them and the quantity of sale units the item makes. Created once and
// reused: the relation type, the total, the last cost and the lists' selections stay between uses,
// and an item that already has its relation shows it again with its quantity.
class TfrmSelecionarUnidades : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelecionarUnidades(QWidget *parent = nullptr);

    QLineEdit *edDescricao;
    QLineEdit *edQuantidade;  // the item's quantity and the note's taxation unit
    QLineEdit *edTotal;       // "Total do Item"
    QComboBox *cbEntrada;     // "Unidade de entrada"
    QComboBox *cbTributacao;  // "Unidade de Tributação"
    QComboBox *cbVenda;       // "Unidade de venda"
    QComboBox *cbRelacao;     // "Tipo de relação"
    QDoubleSpinBox *edQnt;    // "Quantidade"
    QLabel *lbXmlEntrada;     // "No XML: " + commercial unit
    QLabel *lbXmlTributacao;  // "No XML: " + taxation unit
    QLabel *lbCusto;          // "Custo unitário: "
    QPushButton *btOk, *btCancelar, *btAjuda;

    // Fills the dialog for an item before it is shown.
    void preparar(const QString &descricao, Decimal quantidade, const QString &unidadeTributadaXml,
                  const QString &unidadeEntradaXml, Decimal total, const QString &entrada,
                  const QString &tributacao, const QString &venda, int tipoDoItem = 0,
                  std::optional<Decimal> quantidadeDoItem = std::nullopt);

    Decimal total() const { return m_total; }
    int tipoRelacao() const { return m_tipo; }
    Decimal quantidade() const;
    // "Ok": the checks in order; the first failure is shown and keeps the dialog open.
    void btOkClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void mostrarCusto();
    void sufixo();

    Decimal m_total;
    int m_tipo = 0;
    Decimal m_quantidadeInicial; // what the quantity shows when the dialog opens
    QString m_ultimoCusto;
};

extern TfrmSelecionarUnidades *frmSelecionarUnidades;

// "Corvantel - Ajuda": the three relation types explained.
class TfrmAjuda1 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAjuda1(QWidget *parent = nullptr);
    static QString textoAjuda();
};

extern TfrmAjuda1 *frmAjuda1;

// "Tarqo - Consulta de Preços": a product's price, units and stock, read-only.
class TfrmPesqPreco : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPesqPreco(fb::Conexao &conexao, QWidget *parent = nullptr);

    // Reads the product (a short read-only transaction) and its stock; false when there is none.
    bool carregar(const QString &cod);
    // The shown value of a caption ("Descrição", "CUSTO: R$", ..., "Estoque").
    QString valor(const QString &rotulo) const;
    fb::Conexao &conexao() const { return m_conexao; }

private:
    fb::Conexao &m_conexao;
    QList<QPair<QString, QLineEdit *>> m_campos;
};

extern TfrmPesqPreco *frmPesqPreco;
