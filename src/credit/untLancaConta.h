#pragma once

#include "credit/regras/LancamentoParcelas.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// "Contas dos Clientes - Crediário": posts a purchase on store credit as instalments by hand.
// Novo opens a posting under a new document number; leaving the period field generates the
// instalments in memory; single values can be changed in the grid (the others share the rest);
// Gravar saves them in one transaction; Cancelar forgets them; the booklet prints them.
class TfrmLancaConta : public QDialog {
    Q_OBJECT
public:
    // On the data module's main connection and this workstation's cash box.
    explicit TfrmLancaConta(QWidget *parent = nullptr);
    TfrmLancaConta(fb::Conexao &conexao, const QString &caixa, QWidget *parent = nullptr);
    ~TfrmLancaConta() override;

    // Kept for the run of the program: the posting's document number and the customer of the
    // last generated posting ("00000000" at start: none).
    static QString NumeroDocumento;
    static QString UltimoClienteLancado;

    // The entry fields (the buffer Tb003) and the posting date.
    QLineEdit *DBEdit1;      // "Cliente"
    QLineEdit *DBEdit2;      // the customer's name, read-only
    QLineEdit *DBEdit3;      // "Valor"
    QLineEdit *DBEdit4;      // "Histórico"
    QLineEdit *EdData;       // "Data da conta", 99/99/9999
    QComboBox *DBComboBox2;  // "Documento", read-only
    QLineEdit *DBEdit6;      // "N° Parcelas"
    QLineEdit *DBEdit8;      // "Período"
    QTableView *DBGrid1;     // the instalments of the document
    QPushButton *BtNovo;
    QPushButton *btGravar;
    QPushButton *btCancelar;
    QPushButton *btFechar;
    QPushButton *btImprimir;
    QLabel *lbStatus; // the status bar's text

    const LancamentoConta &lancamento() const { return m_lancamento; }
    // The fields as the buffer holds them.
    ContaDigitada contaDigitada() const;
    // A posting is open (Gravar and Cancelar enabled).
    bool lancando() const;
    // Something of the entry changed since the instalments were last generated.
    bool alterado() const { return m_alterado; }

    void btNovoClick();
    void btGravarClick();
    void btCancelarClick();
    void btFecharClick();
    void btImprimirClick();

    // The field exits.
    void DBEdit1Exit();
    void EdDataExit();
    void DBEdit6Exit();
    void DBEdit8Exit();

    // F2 Novo, Esc Cancelar, F10 Gravar, Esc Fechar, each when its button is enabled, in this
    // order; true when the key was used.
    bool FormKeyDown(int tecla);

    // A value typed in the grid for row `linha`; false (the row keeps its value) when refused.
    // The refusal's message is shown after the grid's editor has closed (from the event loop).
    bool alterarValorParcela(int linha, const QString &texto);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montarJanela();
    // F10 in the grid: Gravar, with the value being typed in the grid committed first.
    void gravarDaGrade();
    // Generates from the entry; false (with its message and the focus on the field) when refused.
    bool gerarParcelas();
    void alternarBotoes(bool lancando);
    void ControlarCampos(bool editaveis);
    void limparCampos();
    void focarDepois(QWidget *campo);
    void atualizarGrade();
    void mostrarNome(const QString &codigo);
    QWidget *campoDe(CampoConta campo) const;
    void protegido(const QString &titulo, const std::function<void()> &acao);

    class ModeloParcelas;

    fb::Conexao &m_conexao;
    QString m_caixa;
    LancamentoConta m_lancamento;
    ModeloParcelas *m_modelo = nullptr;
    bool m_alterado = false;
    bool m_previsaoTeclas = true;   // off while the grid has the focus
    bool m_ignorarSaidas = false;   // focus moved by the window itself
    bool m_avisoValorPendente = false; // a refused grid value's message waits for the editor to close
};
