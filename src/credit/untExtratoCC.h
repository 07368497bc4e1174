#pragma once

#include "credit/regras/ContaCorrente.h"

#include <QDialog>

#include <functional>

class ModeloConsulta;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;

// "Histórico de Movimentação do Crediário": one customer's statement over a period (the last 160
// days on opening), for both credit models, with the balance before and after each line. Prints
// it on a page or, with "Usar impressão em cupon", as text; opens the sale behind a line and the
// older history program. Every load reads again in a short read-only transaction.
class TfrmExtratoCC : public QDialog {
    Q_OBJECT
public:
    // On the data module's main connection and this workstation's cash box.
    TfrmExtratoCC(fb::Conexao &conexao, QWidget *parent = nullptr);
    TfrmExtratoCC(fb::Conexao &conexao, QString caixa, QWidget *parent = nullptr);
    ~TfrmExtratoCC() override;

    // The customer shown on opening (the console sets it); empty opens with none.
    QString CodCliente;

    QLineEdit *Edit1;                 // "&Cliente:"
    QDateEdit *dtIni, *dtFim;         // "&De" ... "a"
    QLineEdit *edNome, *edApelido, *edEndereco;
    QTableView *RxDBGrid1;
    ModeloConsulta *qrExtrato;
    QCheckBox *ckCupom;               // "Usar impressão em cupon", hidden
    QPushButton *BitBtn4;             // "Detalhes..."
    QPushButton *BitBtn2;             // "&Imprimir histórico"
    QPushButton *btReimprimir, *btEmail, *btEstornar;
    QPushButton *btAntigo;            // "Histórico Antigo [F12]"
    QPushButton *btFechar;

    // The customer whose statement is shown ("" before one is loaded).
    const QString &clienteAtual() const { return m_cliente; }

    void Edit1Exit();
    void Atualizar();                 // F5
    void pesquisarCliente();          // F3
    void BitBtn4Click();
    void BitBtn2Click();
    void imprimirextrato();
    void ExecutePrograma();           // F12
    // The receipt behind the selected line: reprint, e-mail, reversal.
    void BitBtn5Click();
    void BitBtn7Click();
    void BitBtn6Click();
    // The archived PDF `nomePdf` written to tpm_recibo.pdf in the working folder and opened; false
    // when the archive does not hold it.
    bool RecuperarRecibo(const QString &nomePdf);

    // The archive of receipt PDFs (the data module's auxiliary connection unless a test sets one).
    fb::Conexao *auxiliar = nullptr;
    // The user stamped on the reversal's cash entry (the logged-in user unless set).
    QString usuario;

    // Where the text statement goes; production sends it to the default printer's raw queue.
    static std::function<void(const ImpressoraTexto &)> enviarTexto;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void abrirExtrato();
    void protegido(const QString &titulo, const std::function<void()> &acao);
    // The common start of the receipt buttons: the selected line, not a sale.
    struct LinhaRecibo {
        QDate data;
        Decimal valor;
        QString documento;
    };
    std::optional<LinhaRecibo> linhaDeRecibo(const QString &naoRecibo);
    void ReciboMultiplo(const struct ReciboExtrato &r, const QDate &data);
    void reciboSimples(const struct ReciboExtrato &r, const QDate &data);
    QString pastaRecibos();

    fb::Conexao &m_conexao;
    QString m_caixa;
    QString m_cliente;
    QString m_nome;
    bool m_mostrada = false;
    bool m_conferindo = false;
};
