#pragma once

#include "platform/Firebird.h"
#include "platform/ModeloChaveado.h"
#include "shell/untPesquisa.h"
#include "shell/untSeams.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

// Which customers the list holds.
enum class FiltroClientes {
    Todos,    // "TODOS OS CLIENTES"
    Varejo,   // ATACADO not "S": "CLIENTES DE VAREJO"
    Atacado,  // ATACADO "S": "CLIENTES DE ATACADO"
    Fonetico, // FONEMA like the key of a name
};

// The customer list, whole, in name order (code breaking ties), read from any point by
// ModeloChaveado. `som` is the LIKE pattern of the phonetic filter.
ConsultaChaveada consultaClientes(FiltroClientes filtro, const QString &som = {});
// "%" followed by the phonetic key of the answer.
QString somFonetico(const QString &resposta);

// The first customer of the list whose name starts with the answer (any letter case), else whose
// CPF, else nickname starts with it, else whose code is the answer filled with "0" to 8.
std::optional<QString> localizarCliente(const ModeloChaveado &lista, const QString &resposta);
// F3: the next customer after `atual` whose name starts with the text, else whose nickname does.
std::optional<QString> localizarProximoCliente(const ModeloChaveado &lista, const QString &texto, const QString &atual);
// The first customer whose phonetic key starts with the answer's.
std::optional<QString> localizarFonema(const ModeloChaveado &lista, const QString &resposta);

// "Corvantel - Pesquisa de Clientes".
class TfrmPesCli : public TfrmPesquisa {
    Q_OBJECT
public:
    TfrmPesCli(fb::Conexao &conexao, const QString &caixa, QWidget *parent = nullptr);

    ModeloChaveado *qrPadrao;
    QGroupBox *gbFonetica;  // "Opções para busca fonética"
    QCheckBox *cbFonetica;  // "Usar Busca Fonética"
    QRadioButton *rbPesquisarFonetica;
    QRadioButton *rbFiltroFonetico;

    FiltroClientes filtro() const { return m_filtro; }

    // The list as it is when the window opens: every customer, panel 4 "TODOS OS CLIENTES".
    void abrirLista();
    void listar(FiltroClientes filtro, const QString &som = {});

    bool teclaFuncao(int tecla) override;
    void done(int resultado) override;

protected:
    bool abreBusca(QChar c) const override;
    void buscar(QChar c) override;
    QVariant valorLinha(int linha, const QString &coluna) const override;
    void showEvent(QShowEvent *e) override;

private:
    void irParaChave(const std::optional<QString> &chave);
    void naoEncontrado();
    void buscarAcimaSePreciso();

    fb::Conexao &m_conexao;
    QString m_caixa;
    QString m_textoBusca; // what the search remembers for F3 ("" when none)
    FiltroClientes m_filtro = FiltroClientes::Todos;
    bool m_atacado = false; // the workstation's TBOPCOES.ATACADO is "S"
};

// The instance created at start-up and kept (PesquisarCliente creates it when absent).
extern TfrmPesCli *frmPesCli;

// Shows the customer list; the chosen customer's columns (COD, NOME, ...), or none.
EscolhaPesquisa PesquisarCliente();
extern PontoModal<EscolhaPesquisa()> pontoPesquisarCliente;
EscolhaPesquisa pesquisarClienteJanela();
