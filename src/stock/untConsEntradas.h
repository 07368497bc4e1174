#pragma once

#include "platform/Firebird.h"
#include "shell/LancadorRelatorio.h"
#include "stock/regras/Estoque.h"

#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "Corvantel - Entradas no Estoque": the stock entries of a period, of one supplier or of all
// ("TODOS"), with their total; the detail of one, and its deletion with its stock. Opened by the
// "Relatório de entradas no estoque " launcher, which sets the supplier and the period.
class TfrmConsEntradas : public QDialog, public JanelaLancada {
    Q_OBJECT
public:
    explicit TfrmConsEntradas(fb::Conexao &conexao, QWidget *parent = nullptr, const QString &caixa = {});

    QLineEdit *Edit1, *edNome, *DateEdit1, *DateEdit2;
    QPushButton *btFornecedor, *btAplicar, *btDetalhes, *btExcluir, *btFechar;
    QTableWidget *grade;
    QLabel *lbTotal;

    const Estoque::ListaEntradas &lista() const { return m_lista; }
    // "&Aplicar": the list and total again, for the period and the supplier in Edit1 ("TODOS": all).
    void aplicar();
    void pesquisarFornecedor();
    void detalhes();
    // "Excluir entrada"; true when the entry was deleted.
    bool excluir();
    int selecionada() const;

    // What the launcher sets.
    void definirSql(const QString &consulta, const QString &sql) override;
    QString textoSlot(const QString &armazem, SlotSql slot) const override;
    void definirParametro(const QString &consulta, const QString &nome, fb::Comando::Valor valor) override;
    void definirTexto(const QString &componente, const QString &texto) override;
    QString texto(const QString &componente) const override;
    void definirData(const QString &componente, const QDate &data) override;
    void abrir(const QString &consulta) override;
    void visualizar() override;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void ler(const QString &sqlLista, const QString &sqlTotal, const QString &fornecedor);
    void lerNome();

    fb::Conexao &m_conexao;
    QString m_caixa;
    QString m_sqlLista, m_sqlTotal;
    QString m_vend;
    Estoque::ListaEntradas m_lista;
};

// "Corvantel - Detalhe das Entradas no estoque": the entry's supplier, key and items, and their
// shelf labels.
class TfrmDetEntrada : public QDialog {
    Q_OBJECT
public:
    TfrmDetEntrada(fb::Conexao &conexao, const QString &entrada, QWidget *parent = nullptr, const QString &caixa = {});

    QLineEdit *edData, *edFornecedor, *edNome, *edChave;
    QTableWidget *grade;
    QLabel *lbTotal;
    QRadioButton *rbEntrada, *rbValorFixo;
    QPushButton *btEtiquetas, *btFechar;

    void imprimirEtiquetas();

private:
    fb::Conexao &m_conexao;
    QString m_caixa;
    QList<std::pair<QString, Decimal>> m_itens; // product, quantity
};
