#pragma once

// The three price windows: one product by hand, a percentage over all or one group, rounding.

#include "platform/Firebird.h"

#include <QDialog>
#include <QVariantHash>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

// "Alterar de Preços": cost and price of one product, its margin recomputed on save.
class TfrmCadPrecos : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCadPrecos(fb::Conexao &conexao, QWidget *parent = nullptr);
    QLineEdit *edCod, *edDescricao, *edCusto, *edMargem, *edPreco;
    QPushButton *btGravar, *btFechar;
    QLabel *lbStatus; // the status bar's text

    // Enter in "Cod": zero-filled to 8 and read; "produto não encontrado" when absent.
    void localizar();
    void custoSaiu();
    void gravar();
    bool editando() const { return m_linha.has_value(); }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void mostrar();

    fb::Conexao &m_conexao;
    std::optional<QVariantHash> m_linha;
    QString m_sitTributaria;
};

// "Corvantel - Manutenção de Preços": a percentage over every product's price or one group's.
class TfrmReajuste : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReajuste(fb::Conexao &conexao, QWidget *parent = nullptr);
    QLineEdit *edPercentual;
    QRadioButton *rbTodos, *rbGrupo;
    QComboBox *cbGrupo;
    QPushButton *btAplicar, *btFechar;
    int esperaSegundos = 10;

    void aplicar();

private:
    fb::Conexao &m_conexao;
};

// "Corvantel - Implantação": every retail and wholesale price rounded to the cent.
class TfrmArredonda : public QDialog {
    Q_OBJECT
public:
    explicit TfrmArredonda(fb::Conexao &conexao, QWidget *parent = nullptr);
    QPushButton *btArredondar;
    QProgressBar *barra;

    void arredondar();

private:
    fb::Conexao &m_conexao;
};
