#pragma once

// The windows' own: a rule takes its connection and returns its messages (see src/CMakeLists.txt).
#ifdef CORVANTEL_REGRAS
#error "shell/untDados.h and shell/untSeams.h belong to the windows, not to a rule"
#endif

#include "platform/Decimal.h"
#include "platform/Firebird.h"
#include "shell/regras/AtualizarBanco.h"
#include "shell/regras/Codigos.h"

#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The first line of Config.dat (or of the server settings file).
struct RegistroConfig {
    QString CAMINHO;    // main database: "host:path", or a path for the embedded engine
    QString CAIXA;      // this workstation's cash box
    QString CAMINHOIMG; // auxiliary database
    QString ATUALIZA;   // read by no code
};

// Splits one settings line into its four fields (quoted fields may hold ";"); widths are cut.
RegistroConfig analisarLinhaConfig(const QString &linha);
// Reads the first line of the file. A missing file is created empty and reads as empty fields.
RegistroConfig lerArquivoConfig(const QString &arquivo);


// The data module: the connections to the three databases, their named transactions, the
// settings reader, the next-code generator and the receipt archive.
class TdmDados {
public:
    // Reads Config.dat and connects the main and auxiliary databases.
    TdmDados();
    ~TdmDados();
    TdmDados(const TdmDados &) = delete;
    TdmDados &operator=(const TdmDados &) = delete;

    fb::Conexao BDCorvantel;
    fb::Conexao BDax;
    fb::Conexao BDServidor;

    // The program's named transactions: read_committed, rec_version, nowait.
    fb::Transacao BDTrans{BDCorvantel, {}, false};
    fb::Transacao tsOpcoes{BDCorvantel, {}, false};
    fb::Transacao tsProdutos{BDCorvantel, {}, false};
    fb::Transacao tsCrediario{BDCorvantel, {}, false};
    fb::Transacao tsImg{BDax, {}, false};
    fb::Transacao tsServidor{BDServidor, {}, false};

    QString caixa() const { return m_config.CAIXA; }
    // Reads Config.dat again (the main window's show step and the settings window do).
    const RegistroConfig &abrirConfig();

    void BDCorvantelBeforeConnect();
    void BDaxBeforeConnect();
    void BDServidorBeforeConnect();

    void conectarPrincipal();
    void conectarAuxiliar();
    // Connects the server database on first use.
    fb::Conexao &servidor();

    // Next number of a counter of TBCODIGOS2, zero-filled on the left to `tamanho` (never cut),
    // already committed. Two workstations never receive the same number.
    QString GerarCodigo(const QString &tabela, int tamanho);

    // Archives a receipt PDF in the auxiliary database. A failure is shown and the caller goes on;
    // the return says whether the receipt was archived.
    bool GravarRecibo(const QString &recibo, const QString &arquivoPdf, const QString &cliente, Decimal valor);

    // Where GravarRecibo shows its failure (tests replace it).
    std::function<void(const QString &)> mostrarErro;

private:
    RegistroConfig m_config;
    QString m_caminhoServidor;
};

// The one instance, created right after the main window.
extern TdmDados *dmDados;

// The start-up's upgrade, before the login: the conversation in the program's message boxes.
ResultadoAtualizacao atualizarNaPartida(fb::Conexao &conexao, const QString &banco);
