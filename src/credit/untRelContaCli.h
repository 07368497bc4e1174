#pragma once

// A customer's account on paper: open instalments on a page (TfrmRelContaCli) or at coupon width
// (TfrmRelContaCliCupom), and received instalments (TfrmRelContaCliRecebidas).

#include "platform/relatorio/Exportacao.h"
#include "shell/LancadorRelatorio.h"
#include "shell/untRelatorioBase.h"

#include <QDate>

// The customer block: the row of PCCONTADECLI that carries it, with the register's data.
struct ClienteConta {
    bool encontrado = false;
    QString CLI, NOME, CEL, FONE, FONE2TIPO, ENDERECO, BAIRRO;
    // "Fones": CEL, FONE, then a dash, two blanks and FONE2TIPO.
    QString fones() const;
};
ClienteConta lerClienteConta(fb::Transacao &transacao, const QString &cod);

// The frame of the three: the customer (:CL of PCCONTADECLI, :cli of the data) and the valuation
// date :dt.
// As the report launchers open them, "qrPadrao" is the customer block (PCCONTADECLI by :CL) and
// "qrContas" the instalments.
class TfrmRelContaClienteBase : public TfrmRelatorioBase, public JanelaLancada {
public:
    TfrmRelContaClienteBase(fb::Conexao &conexao, QString caixa);
    void definirCliente(const QString &cliente, const QDate &dt);
    // Reads the customer block (the data rows are read by abrir()).
    const ClienteConta &cliente();

    using TfrmRelatorioBase::abrir;
    using TfrmRelatorioBase::definirParametro;
    void definirSql(const QString &consulta, const QString &sql) override;
    void definirParametro(const QString &consulta, const QString &nome, fb::Comando::Valor valor) override;
    void abrir(const QString &consulta) override;
    void visualizar() override { TfrmRelatorioBase::visualizar(); }

protected:
    QString m_cod;
    std::optional<ClienteConta> m_clienteConta;
};

// "RELAÇÃO DE CONTAS ABERTAS DO CLIENTE": the open instalments of PCCREDIARIO by due date; a line
// that is late prints in red.
class TfrmRelContaCli : public TfrmRelContaClienteBase {
public:
    TfrmRelContaCli();
    TfrmRelContaCli(fb::Conexao &conexao, QString caixa);

protected:
    void montarBandas(rel::Relatorio &r) override;
};

// "CONTAS ABERTAS" at coupon width for the dot-matrix printer: no logo, page numbers nor shading.
class TfrmRelContaCliCupom : public TfrmRelContaClienteBase {
public:
    TfrmRelContaCliCupom();
    TfrmRelContaCliCupom(fb::Conexao &conexao, QString caixa);

    // The paper height for a number of open instalments: (n + 30) x 5.2 mm.
    static double alturaPagina(int parcelas) { return (parcelas + 30) * 5.2; }
    void definirAlturaPagina(double mm) { papel.tamanho.setHeight(mm); }
    // The layout's output filter: the Epson LX300 text mode.
    static constexpr rel::FormatoExportacao FiltroSaida = rel::FormatoExportacao::TextoLX300;
    // The opener switches the print dialog off: the preview prints on the default printer.
    bool dialogoImpressao = true;

protected:
    void montarBandas(rel::Relatorio &r) override;
};

// "HISTÓRICO DE CONTAS PAGAS": the instalments received since :data (PCHISTCRED at :dt).
class TfrmRelContaCliRecebidas : public TfrmRelContaClienteBase {
public:
    TfrmRelContaCliRecebidas();
    TfrmRelContaCliRecebidas(fb::Conexao &conexao, QString caixa);
    void definirPeriodo(const QString &cliente, const QDate &dt, const QDate &data);

protected:
    void montarBandas(rel::Relatorio &r) override;
};
