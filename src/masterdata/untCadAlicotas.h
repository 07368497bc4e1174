#pragma once

#include "platform/Firebird.h"

#include <QDialog>
#include <QHash>
#include <QVariantHash>

class QLineEdit;
class QPushButton;

// "Cadastro de Alicotas": walks through the products by code and edits the ICMS tax situation,
// rate and base reduction of each. Typing in one of them starts editing; "&Gravar" saves the
// product and goes on to the next one, already editing it.
class TfrmCadAlicotas : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCadAlicotas(fb::Conexao &conexao, QWidget *parent = nullptr);

    QLineEdit *edCod;
    QLineEdit *edDescricao;
    QLineEdit *edSitTributaria;
    QLineEdit *edIcms;
    QLineEdit *edIcmsRed;
    QPushButton *btSituacao;
    QPushButton *btLocalizar;
    QPushButton *btGravar;
    QPushButton *btFechar;

    bool editando() const { return m_editando; }
    QString codigoAtual() const { return m_linha.value(QStringLiteral("COD")).toString(); }

    void btGravarClick();
    void btLocalizarClick();
    void btSituacaoClick();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void mostrar(const QString &cod);
    void iniciarEdicao();
    // Saves a pending edit; false (with its message shown) when it could not be saved.
    bool gravarPendente();
    // Whether a field holds something else than was shown for the product.
    bool alterado() const;

    fb::Conexao &m_conexao;
    QVariantHash m_linha;                 // the product as read
    QHash<QLineEdit *, QString> m_exibido; // each field's text as shown after reading
    bool m_editando = false;
    bool m_aberta = false;
};
