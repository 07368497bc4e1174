#pragma once

#include "platform/Firebird.h"
#include "shell/untRelatorioBase.h"
#include "stock/regras/Estoque.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

// "Corvantel - Movimentação de estoque": one product's movements of a period, oldest first, and
// their printout.
class TfrmMovEstoque : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMovEstoque(fb::Conexao &conexao, QWidget *parent = nullptr);

    QLineEdit *edCodigo, *edDescricao, *dtInicio, *dtFim;
    QPushButton *btDescricao, *btCodigo, *btBarras, *btReferencia, *btAplicar, *btImprimir, *btFechar;
    QTableWidget *grade;

    // The period typed; none (told) when a date is not valid.
    std::optional<std::pair<QDate, QDate>> periodo();
    void aplicar();
    void pesquisarDescricao();
    void pesquisarCodigo();
    void pesquisarBarras();
    void pesquisarReferencia();
    void imprimir();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void escolher(const std::optional<Estoque::ProdutoEstoque> &p);

    fb::Conexao &m_conexao;
};

// "REL. MOVIMENTAÇÃO DO ESTOQUE" of one product and period.
class TfrmRelMovEstoque : public TfrmRelatorioBase {
public:
    TfrmRelMovEstoque(fb::Conexao &conexao, const QString &cod, const QString &descricao, const QDate &di,
                      const QDate &df, const QString &caixa = {});
};
