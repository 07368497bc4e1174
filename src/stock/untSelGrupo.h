#pragma once

// The group picker of the stock reports: low stock (the product list of the reports subsystem)
// or the restock suggestion from the sales since a day and time; the restock window and its
// printout.

#include "platform/Firebird.h"
#include "shell/LancadorRelatorio.h"
#include "shell/untSelGrupoBase.h"

#include <QDate>
#include <QTime>

class QCheckBox;
class QTableWidget;

// The sales since a moment, by product, most sold first; one group or all.
struct ConsultaReposicao {
    QDate data;
    QTime hora;
    std::optional<GrupoEscolhido> grupo;

    QString sql() const;
    void definirParametros(fb::Comando &comando) const;
    // "TODOS" or the group's description.
    QString textoGrupo() const;
};

class TfrmSelGrupo : public TfrmSelGrupoBase, public JanelaLancada {
    Q_OBJECT
public:
    TfrmSelGrupo(fb::Conexao &conexao, QWidget *parent = nullptr);

    QCheckBox *CheckBox1; // hidden: ticked for low stock, clear for restock

    void marcar(const QString &componente, bool marcado) override;
    void definirTexto(const QString &componente, const QString &texto) override;
    QString texto(const QString &componente) const override;
    void visualizar() override;

protected:
    void imprimir(const std::optional<GrupoEscolhido> &grupo) override;
};

// "Corvantel - Sujestão de Reposição de Estoque".
class TfrmSugReposicao : public QDialog {
    Q_OBJECT
public:
    TfrmSugReposicao(fb::Conexao &conexao, ConsultaReposicao consulta, QWidget *parent = nullptr);

    QTableWidget *grade;
    QPushButton *btImprimir;
    QPushButton *btFechar;
    QPushButton *btOutro; // does nothing: hidden

    const ConsultaReposicao &consulta() const { return m_consulta; }
    void btImprimirClick();

private:
    fb::Conexao &m_conexao;
    ConsultaReposicao m_consulta;
};

class TfrmRelSugReposicao : public TfrmRelatorioBase {
public:
    TfrmRelSugReposicao(fb::Conexao &conexao, QString caixa, const ConsultaReposicao &consulta);
};
