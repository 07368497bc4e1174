#pragma once

#include "masterdata/regras/Clientes.h"
#include "masterdata/untCadastroBase.h"
#include "shell/untSeams.h"

#include <optional>

class QLabel;
class QTabWidget;

// "Corvantel - Cadastro de Clientes": one customer at a time, the one whose code is in `cli`
// (brought in by the customer pick list, created here, or set by the opener). Three pages of
// fields; the city comes from the default city or the municipality pick list only. The income
// sets the limits when it is left; a user of level 2 or above cannot change income, limit,
// largest instalment or VIP of an existing customer. A save writes the columns the window edits
// and nothing the database keeps (current-account balance, last movements, negative listing).
class TfrmCadClientes : public TfrmCadastroBase {
    Q_OBJECT
public:
    TfrmCadClientes(fb::Conexao &conexao, const QString &caixa, QWidget *parent = nullptr);
    // The program's connection and this workstation's cash box.
    explicit TfrmCadClientes(QWidget *parent = nullptr);

    // Shows customer `cod` (the credit console opens the register on its customer).
    void abrirCliente(const QString &cod);
    QString cli() const { return m_cli; }

    // The data folder whose branco.bmp stands for a missing photo.
    QString pastaDados;

    QTabWidget *PageControl1;
    // "Inf. Pessoais"
    QLineEdit *edCOD, *edDATA_CAD, *edNOME, *edAPELIDO, *edNASCIMENTO, *edENDERECO, *edBAIRRO, *edCIDADE, *edUF,
        *edCEP, *edCOMPLEMENTO, *edNATURALIDADE, *edMAE, *edPAI;
    QComboBox *cbPESSOA, *cbSITUACAO;
    QLineEdit *edCEL, *edFONE, *edEMAIL;
    QComboBox *cbFONE2TIPO;
    QLineEdit *edRG, *edDATA_RG, *edORGAO_RG, *edCPF, *edCNPJ, *edIE;
    QLabel *lbRG, *lbDataRG, *lbOrgaoRG, *lbCPF, *lbNome, *lbApelido, *lbNascimento;
    QLabel *Image1;
    QPushButton *btFoto, *btCidade;
    // "Inf. Adcionais"
    QLineEdit *edEMPRESA, *edPROFISSAO, *edENDTRAB, *edBAIRROTRAB, *edCIDADETRAB, *edFONETRAB, *edTEMPOSERV;
    QLineEdit *edREFCOMERCIAL1, *edREFC1FONE, *edREFC1CONTADO, *edREFCOMERCIAL2, *edREFCOMERICAL3, *edREFC3FONE,
        *edREFC3CONTADO;
    // "Observações e Crediário"
    QComboBox *cbTIPO_IMOVEL;
    QLineEdit *edTEMPORESIDENCIA, *edRENDA, *edLIMITE, *edDESCONTO, *edPRESTACAOMAX, *edDIABASE;
    QCheckBox *ckVIP;
    QPlainTextEdit *edOBS;
    QCheckBox *ckATACADO; // "Cliente de Atacado", outside the pages
    // Search (F3) on each page, refresh (F5) and the customer card.
    QPushButton *btPesquisar, *btPesquisar2, *btPesquisar3, *btAtualizar, *btImprimir;

    void btNovoClick();
    void btAlterarClick();
    void btexcluirClick();
    void btGravarClick();
    void btCancelarClick();
    void btPesquisarClick();
    void btAtualizarClick();
    void btCidadeClick();
    void btFotoClick();
    void btImprimirClick();

    // The person/company layout for a PESSOA value.
    void trocaTipoCliente(const QString &pessoa);
    // Leaving the income: the limits follow it.
    void DBEdit42Exit();
    // Leaving the name of a new customer: a customer of the same name is asked about.
    void DBEdit2Exit();
    // Leaving the CPF: a new customer with a known CPF is abandoned; otherwise the check digits.
    void DBEdit21Exit();

    // Income, limit, largest instalment and VIP are locked for this edit.

protected:
    std::optional<FalhaCadastro> validar(const QVariantHash &linha) const override;
    void valoresPadrao(QVariantHash &linha) override;
    void linhaMostrada() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *e) override;

private:
    void montarPessoais(QWidget *pagina);
    void montarAdicionais(QWidget *pagina);
    void montarCrediario(QWidget *pagina);
    QWidget *cabecalhoRepetido(QWidget *pagina, QPushButton *&pesquisar, const char *nomeBotao);
    QComboBox *combo(const QString &coluna, const QStringList &valores);
    void religar(QPushButton *botao, void (TfrmCadClientes::*acao)());
    void bloquearRenda(bool bloquear);
    void aposSairDaEdicao();
    void botoesDeEdicao();
    void focarPelaPagina();
    void carregarFoto();
    void lerOpcoes();

    QString m_caixa;
    QString m_cli = SemCliente;
    QString m_nomeGravado; // the name as stored when the edit began
    OpcoesCliente m_opcoes;
    bool m_rendaBloqueada = false;
    QList<QLineEdit *> m_codigos, m_nomes, m_enderecos, m_bairros, m_cidades; // repeated on the pages
};

// The photo window for a customer: capture base name and the folder its lists open on. The file
// chosen with "Salvar", or none when cancelled.
std::optional<QString> abrirFotoJanela(QString baseCaptura, QString pasta);
extern PontoModal<std::optional<QString>(QString, QString)> pontoAbrirFoto;
