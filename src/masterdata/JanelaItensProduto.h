#pragma once

#include "platform/Firebird.h"

#include <QDialog>

class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// What the grid register and the composition window share: the product's code and description
// (read-only) on top, an entry panel with "&Novo Item", "&Incluir" and "&Cancelar", a list panel
// with its grid and delete button, and "&Fechar". Idle (the entry panel off, "&Novo Item"
// enabled) or adding (the other two enabled). Enter moves to the next field.
class TfrmItensProduto : public QDialog {
    Q_OBJECT
public:
    QLineEdit *edCodigo, *edProduto;
    QPushButton *btNovo, *btIncluir, *btCancelar, *btExcluir, *btFechar;
    QTableView *DBGrid1;
    QStandardItemModel *qrDetalhes;

    bool incluindo() const { return m_incluindo; }
    const QString &produto() const { return m_produto; }
    // The code of the selected row of the list (its first column); empty when none.
    QString codigoSelecionado() const;

protected:
    TfrmItensProduto(fb::Conexao &conexao, const QString &produto, const QString &caption, const QString &tituloEntrada,
                     const QString &tituloLista, const QString &textoExcluir, QWidget *parent);
    // The entry panel's grid, for the fields of the subclass (rows from 0; buttons sit to the right).
    QGridLayout *gradeEntrada() const { return m_entrada; }
    // The row under the list, beside the delete button.
    QHBoxLayout *rodapeLista() const { return m_rodape; }
    // Idle or adding: buttons and the entry fields the subclass lists.
    void definirIncluindo(bool incluindo);
    virtual void camposEditaveis(bool editaveis) = 0;
    // The grid's columns and titles; rows added by the subclass's list reading.
    void definirColunas(const QStringList &titulos);

    fb::Conexao &m_conexao;

private:
    QString m_produto;
    QGridLayout *m_entrada;
    QHBoxLayout *m_rodape;
    bool m_incluindo = false;
};
