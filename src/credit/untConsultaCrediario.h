#pragma once

#include "credit/regras/ConsultaCrediario.h"
#include "platform/Firebird.h"

#include <QColor>
#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

// The text colour of a listed row: red when late (ATS > 0), fuchsia when negative-listed
// (NTV = "S", which wins); in the highlighted row yellow and aqua. None: the grid's own colour.
std::optional<QColor> corDaParcela(int ats, const QString &ntv, bool destacada);

class ModeloConsulta;
class OrdenacaoPorTitulo;
class QCheckBox;
class QEvent;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class QTimer;

// The account holder's fields of the credit windows: the code (typed), the search button [F3],
// the name and the address (shown only), laid out in a grid for `pai`.
QGridLayout *montarCamposTitular(QWidget *pai, QLineEdit *&codigo, QPushButton *&pesquisar, QLineEdit *&nome,
                                 QLineEdit *&endereco);

// A code typed in the account holder's field, filled to 8 digits: its customer, else the one chosen
// in the customer pick list (`daLista`); none when the list was cancelled.
struct TitularDigitado {
    std::optional<TitularConta> titular;
    bool daLista = false;
};
TitularDigitado titularDigitado(const ConsultaCrediario &consulta, const QString &cod);
// Gives the code field the focus with its text selected, once the current event is over.
void focarCodigo(QLineEdit *codigo);
// Leaving the code field: losing the focus in a shown window, or Enter (which is consumed: true).
bool saidaDoCodigo(QWidget *janela, QEvent *evento, const std::function<void()> &sair);

// "Corvantel - Crediário": one customer's open instalments valued at today, their four totals,
// and the way into receiving them. The list and the totals are read in short read-only
// transactions; before a receipt the total with interest is read again to catch what other
// workstations have received meanwhile.
class TfrmConsultaCrediario : public QDialog {
    Q_OBJECT
public:
    // On the data module's main connection, this workstation's cash box and the logged-in user.
    explicit TfrmConsultaCrediario(QWidget *parent = nullptr);
    TfrmConsultaCrediario(fb::Conexao &conexao, QString caixa, QString usuario, QWidget *parent = nullptr);
    ~TfrmConsultaCrediario() override;

    // The menu's action: the window with its customer look-up, shown modally when a customer is
    // chosen, then freed.
    static void executar();

    // Opening: the customer look-up, the list and the totals. False when no customer was chosen
    // (the window is not shown).
    bool abrir();

    QLineEdit *Edit1, *Edit2, *Edit3; // customer code, name, address
    QPushButton *btPesquisar;
    QTableView *DBGrid1;
    ModeloConsulta *qrPadrao;
    QLabel *lbTotal, *lbVencidas, *lbJuros, *lbTJ;
    QPushButton *btReceber, *btMultiplo, *btParcial, *btFechar, *btClientes, *btDetalhes, *btHistorico,
        *btLancarConta, *btImprimir;
    QCheckBox *cbCupom;               // "imprimir em formato de cupom"
    QStatusBar *StatusBar1;
    QTimer *Timer1;                   // 250 ms, once: reloads the list for the current customer
    OrdenacaoPorTitulo *ordenacao;

    // The customer whose instalments are listed.
    const QString &clienteAtual() const { return m_cliente; }
    const TotaisCrediario &totais() const { return m_totais; }
    const ConsultaCrediario &consulta() const { return m_consulta; }

    // The keys and buttons.
    void pesquisarCliente();          // F3
    void Timer1Timer();
    void receberParcela();            // F5, Enter in the grid
    void receberMultiplo();           // F6
    void cadastroCliente();           // F9
    void imprimir();                  // "&Imprimir "
    // F11: the selected instalment's edit window, after a supervisor's authorisation.
    void alterarParcela();
    // F2, "Lançar Conta [F2]": a cash advance to the listed customer (a whole-number code only).
    void lancarConta();
    // F10, F12: the statement of the customer in the code field; the list is reloaded after it.
    void historico();
    // Leaving the code field: a typed code loads that customer; an unknown code opens the look-up.
    void sairCodigo();
    // Reads the list and the totals again (fresh committed data), keeping the order and, when it is
    // still listed, the selected instalment.
    void atualizar();

    // The selected row's instalment code ("" when none).
    QString parcelaSelecionada() const;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void carregarCliente(const TitularConta &titular);
    void reabrir();
    void lerTotais();
    void selecionarParcela(const QString &cd);
    // Before receiving: the shown customer is the listed one (false: it was listed now instead).
    bool clienteListado();
    // The sale detail of the current instalment's sale (its NDOC), through the program's hook.
    void detalhesVenda();
    void protegido(const QString &titulo, const std::function<void()> &acao);

    fb::Conexao &m_conexao;
    QString m_caixa, m_usuario;
    ConsultaCrediario m_consulta;
    QString m_cliente;
    QString m_sqlLista;
    TotaisCrediario m_totais;
    bool m_conferindoCodigo = false;
};
