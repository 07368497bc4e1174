#pragma once

// A shop's database of a given size for the benchmarks: products, suppliers, stock entries with
// their items, stock movements and customers. Each size is built once, kept as a gbak file in
// the cache folder (CORVANTEL_BENCH_CACHE, else ~/.cache/corvantel-bench) and restored into the
// program's scratch folder as the program makes a database (forced writes on, its page cache); a
// change of db/ builds it again. The rows are loaded once with forced writes off (a million rows
// with a synchronous write per page would take many minutes); no measured figure sees that: every
// copy a benchmark opens is restored and given forced writes and the page cache first.
//
// What the rows hold, so a benchmark can pick its own (i counts from 1):
// - product i: COD codigoProduto(i), BARRAS 7890000000000 + i, REFERENCIA "R" i, NUMFAB "F" i,
//   DESCRICAO "PRODUTO DE TESTE " i, RELACAO 1, QEMBALAGEM 1, TR 1, units "UNIDADE";
// - supplier i: COD codigoFornecedor(i), CNPJ cnpjFornecedor(i), in Morada Nova (CE);
// - entry i: COD codigoEntrada(i), supplier 1 + (i × 7919) mod fornecedores, DOCUMENTO i on 9
//   digits, SERIE "1", MODELO_NF 55, CHAVE_NFE chaveEntrada(i) (44 digits, unique, no valid check
//   digit); its items (TIPO "X", LANCADO "S") point at products spread over the register;
// - instalments i (with customers): COD i on 8, customer 1 + i mod clientes except the first 500,
//   which are customer 1's (all open, 250 of them late); one in eight of the others is open, one
//   in three of those late by 1 to 150 days; the rest were paid on their due date;
// - movements: round after round over the products (product 1, 2, ... then again), ENTRADA 1
//   each, so a product's balance is its number of movements, as are its ESTUSO and ESTOQUE.
// The counters PRODUTOS, FORNECEDORES, ENTRADA and CLIENTES continue after the last row.

#include "PelaApi.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace bench {

struct TamanhoLoja {
    int produtos = 100000;
    int fornecedores = 20000;
    int entradas = 50000;
    int itensPorEntrada = 4;
    int movimentos = 1000000;
    int clientes = 0;
    int parcelas = 0; // store-credit instalments over the customers (needs clientes)
};

inline QString codigoProduto(int i) { return QString::number(i).rightJustified(8, u'0'); }

// What a user types for product i: its code (0), its reference (1) or its barcode (2); the
// barcode is the worst case of a look-up, which tries all three.
inline QString textoProduto(int tipo, int i)
{
    switch (tipo) {
    case 0: return QString::number(i);
    case 1: return QStringLiteral("R%1").arg(i);
    default: return QString::number(7890000000000LL + i);
    }
}

inline const char *rotuloTextoProduto(int tipo)
{
    const char *rotulos[] = {"codigo", "referencia", "barras"};
    return rotulos[tipo];
}

// One statement with one text parameter through the client API alone, in a short read-only
// transaction; the number of rows that came back.
inline int lerPelaApi(fb::Conexao &c, const char *sql, const QByteArray &valor)
{
    fb::Transacao t(c, fb::OpcoesTransacao::leitura());
    const int n = consultaPelaApi(c, t, sql, {valor});
    t.commit();
    return n;
}

// The look-up of a typed product (textoProduto) through the client API alone: by code, then by
// reference, then by barcode, each a short read-only transaction. Whether it was found.
inline bool localizarProdutoPelaApi(fb::Conexao &c, int tipo, int i)
{
    const QByteArray texto = textoProduto(tipo, i).toLatin1();
    int achou = texto.size() <= 8 ? lerPelaApi(c, "SELECT COD FROM TBPRODUTOS WHERE COD = ?", texto.rightJustified(8, '0')) : 0;
    if (!achou && tipo >= 1)
        achou = lerPelaApi(c, "SELECT FIRST 1 COD FROM TBPRODUTOS WHERE REFERENCIA = ? AND COD <> ''",
                           texto.size() <= 15 ? texto : "X");
    if (!achou && tipo == 2)
        achou = lerPelaApi(c, "SELECT FIRST 1 COD FROM TBPRODUTOS WHERE BARRAS = ? AND COD <> ''", texto);
    return achou != 0;
}
inline QString codigoFornecedor(int i) { return QString::number(i).rightJustified(8, u'0'); }
inline QString codigoEntrada(int i) { return QString::number(i).rightJustified(6, u'0'); }

// Twelve digits followed by their two check digits.
inline QString cnpjValido(const QString &doze)
{
    QString c = doze;
    for (const int pesoInicial : {5, 6}) {
        int soma = 0, peso = pesoInicial;
        for (const QChar d : c) {
            soma += d.digitValue() * peso;
            peso = peso == 2 ? 9 : peso - 1;
        }
        const int resto = soma % 11;
        c += QChar(u'0' + (resto < 2 ? 0 : 11 - resto));
    }
    return c;
}

inline QString cnpjFornecedor(int i) { return cnpjValido(QString::number(10000000LL + i).rightJustified(8, u'0') + QStringLiteral("0001")); }

inline int fornecedorDaEntrada(int i, int fornecedores) { return 1 + int((qint64(i) * 7919) % fornecedores); }

inline QString chaveEntrada(int i, int fornecedores)
{
    return QStringLiteral("352401") + cnpjFornecedor(fornecedorDaEntrada(i, fornecedores)) + QStringLiteral("55001")
           + QString::number(i).rightJustified(9, u'0') + QStringLiteral("1")
           + QString::number(i).rightJustified(8, u'0') + QStringLiteral("0");
}

namespace detalhe {

inline void executarBloco(fb::Conexao &c, const QString &sql)
{
    fb::Transacao t(c);
    t.executar(sql);
    t.commit();
}

inline void carregarProdutos(fb::Conexao &c, int n)
{
    executarBloco(c, QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "INSERT INTO TBPRODUTOS (COD, DESCRICAO, BARRAS, REFERENCIA, NUMFAB, CODBALANCA, PRECO, CUSTO, MARGEM, "
        "UNIDADE, UNIDADE_C, UNCOMPRA, UND, UNDC, RELACAO, QEMBALAGEM, ATIVO, CFOP, CSON, SIT_TRIBUTARIA, TR, "
        "ESTUSO, ESTOQUE) "
        "VALUES (LPAD(:I, 8, '0'), 'PRODUTO DE TESTE ' || :I, 7890000000000 + :I, 'R' || :I, 'F' || :I, "
        "LPAD(MOD(:I, 9999) + 1, 4, '0'), 10 + MOD(:I, 90), 5 + MOD(:I, 45), 100, 'UNIDADE', 'UNIDADE', "
        "'UNIDADE', 'UN', 'UN', 1, 1, 'S', '5102', '0102', '000', 1, 0, 0); "
        "I = I + 1; END END").arg(n));
}

inline void carregarFornecedores(fb::Conexao &c, int n)
{
    static const char *const Ramos[] = {"DISTRIBUIDORA", "COMERCIAL", "ATACADO", "INDUSTRIA", "ALIMENTOS", "BEBIDAS"};
    static const char *const Nomes[] = {"SAO JOSE", "NORDESTE", "CEARA", "SERTAO", "LITORAL", "PROGRESSO", "UNIAO"};
    QRandomGenerator r(20261212);
    fb::Transacao t(c);
    fb::Comando ins(t, QStringLiteral(
        "INSERT INTO TBFORN (COD, NOME, FANTASIA, PESSOA, CNPJ, IE, ENDERECO, BAIRRO, CIDADE, UF, IBGECIDADE, "
        "IBGEUF, CEP, FONE, CADASTRO, ATIVO) VALUES (:C, :N, :F, 'JURIDICA', :CNPJ, :IE, :E, "
        "'CENTRO', 'MORADA NOVA', 'CE', '2308807', '23', '62940000', '8534221100', DATE '2026-01-05', -1)"));
    for (int i = 1; i <= n; ++i) {
        const QString ramo = QLatin1String(Ramos[r.bounded(int(std::size(Ramos)))]);
        const QString nome = QLatin1String(Nomes[r.bounded(int(std::size(Nomes)))]);
        ins.definir(QStringLiteral("C"), codigoFornecedor(i))
            .definir(QStringLiteral("N"), QStringLiteral("%1 %2 %3 LTDA").arg(ramo, nome).arg(i))
            .definir(QStringLiteral("F"), QStringLiteral("%1 %2").arg(nome).arg(i))
            .definir(QStringLiteral("CNPJ"), cnpjFornecedor(i))
            .definir(QStringLiteral("IE"), QString::number(60000000 + i))
            .definir(QStringLiteral("E"), QStringLiteral("RUA DAS FLORES, %1").arg(i));
        ins.executar();
    }
    t.commit();
}

// Headers client-side (their keys carry the supplier's CNPJ), items inside the database.
inline void carregarEntradas(fb::Conexao &c, const TamanhoLoja &tam)
{
    if (tam.entradas <= 0 || tam.fornecedores <= 0)
        return;
    {
        fb::Transacao t(c);
        fb::Comando ins(t, QStringLiteral(
            "INSERT INTO TBENTRADAS (COD, DATA, DOCUMENTO, FORNECEDOR, VALOR, DESCONTO, VALORLIQUIDO, SERIE, MODELO_NF, "
            "CFOP, CHAVE_NFE, DATA_EMISSAO, DESTINACAO, ITENS) VALUES (:C, :D, :DOC, :F, :V, 0, :V, '1', 55, '2102', "
            ":CH, :D, 1, :N)"));
        for (int i = 1; i <= tam.entradas; ++i) {
            const QDate d = QDate(2022, 1, 1).addDays(i % 1500);
            ins.definir(QStringLiteral("C"), codigoEntrada(i))
                .definir(QStringLiteral("D"), d)
                .definir(QStringLiteral("DOC"), QString::number(i).rightJustified(9, u'0'))
                .definir(QStringLiteral("F"), codigoFornecedor(fornecedorDaEntrada(i, tam.fornecedores)))
                .definir(QStringLiteral("V"), Decimal::deEscalado(qint64(i % 5000) * 1000 + 1000, 3))
                .definir(QStringLiteral("CH"), chaveEntrada(i, tam.fornecedores))
                .definir(QStringLiteral("N"), tam.itensPorEntrada);
            ins.executar();
        }
        t.commit();
    }
    if (tam.itensPorEntrada <= 0 || tam.produtos <= 0)
        return;
    executarBloco(c, QStringLiteral("ALTER TRIGGER TG_ESTOQUE_ENTRADA INACTIVE"));
    executarBloco(c, QStringLiteral(
        "EXECUTE BLOCK AS DECLARE E INTEGER = 1; DECLARE K INTEGER; DECLARE ID INTEGER = 0; BEGIN "
        "WHILE (E <= %1) DO BEGIN K = 1; "
        "WHILE (K <= %2) DO BEGIN ID = ID + 1; "
        "INSERT INTO TBENTRADASDET (ID, COD, ENTRADA, DATA, PRODUTO, QUANT, VALOR, TOTAL, FORNECEDOR, PRECO_VENDA, "
        "CFOP_PROD, UND, RELACAO, QEMBALAGEM, QNT_UND_VENDA, CUSTO_UND_VENDA, QNT_UND_TRIBUTACAO, TIPO, LANCADO) "
        "VALUES (:ID, '000000', LPAD(:E, 6, '0'), DATEADD(MOD(:E, 1500) DAY TO DATE '2022-01-01'), "
        "LPAD(MOD(:E * 131 + :K * 7919, %3) + 1, 8, '0'), :K, 5, 5 * :K, "
        "LPAD(1 + MOD(:E * 7919, %4), 8, '0'), 10, '5102', 'UNIDADE', 1, 1, :K, 5, :K, 'X', 'S'); "
        "K = K + 1; END E = E + 1; END END")
                               .arg(tam.entradas).arg(tam.itensPorEntrada).arg(tam.produtos).arg(tam.fornecedores));
    executarBloco(c, QStringLiteral("SET GENERATOR GEN_TBENTRADASDET_ID TO %1")
                         .arg(qint64(tam.entradas) * tam.itensPorEntrada));
    executarBloco(c, QStringLiteral("ALTER TRIGGER TG_ESTOQUE_ENTRADA ACTIVE"));
}

// The balances the movement trigger would have written, written by the block with the trigger off.
inline void carregarMovimentos(fb::Conexao &c, int produtos, int movimentos)
{
    if (produtos <= 0 || movimentos <= 0)
        return;
    executarBloco(c, QStringLiteral("ALTER TRIGGER TG_TBESTOQUESDET_SALDO INACTIVE"));
    executarBloco(c, QStringLiteral(
        "EXECUTE BLOCK AS DECLARE K INTEGER = 1; DECLARE P INTEGER; DECLARE ID INTEGER = 0; BEGIN "
        "WHILE (ID < %2) DO BEGIN P = 1; "
        "WHILE (P <= %1 AND ID < %2) DO BEGIN ID = ID + 1; "
        "INSERT INTO TBESTOQUESDET (ID, LOJA, PRODUTO, MOVIMENTO, DATA, HORA, ENTRADA, SAIDA, SALDOANTES, SALDO, "
        "ESTOQUE, HISTORICO, MD5) VALUES (:ID, '00000000', LPAD(:P, 8, '0'), '00000000', "
        "DATEADD(MOD(:K, 1500) DAY TO DATE '2022-01-01'), TIME '10:00:00', 1, 0, :K - 1, :K, :K, 'VENDA', 0); "
        "P = P + 1; END K = K + 1; END END").arg(produtos).arg(movimentos));
    executarBloco(c, QStringLiteral(
        "EXECUTE BLOCK AS DECLARE P INTEGER = 1; DECLARE N INTEGER; DECLARE U INTEGER; BEGIN "
        "WHILE (P <= %1) DO BEGIN "
        "N = %2 / %1 + IIF(MOD(%2, %1) >= P, 1, 0); "
        "IF (N > 0) THEN BEGIN "
        "  U = (N - 1) * %1 + P; "
        "  INSERT INTO TBESTOQUESTRAVA (PRODUTO, ID) VALUES (LPAD(:P, 8, '0'), :U); "
        "  UPDATE TBPRODUTOS SET ESTUSO = :N, ESTOQUE = :N WHERE COD = LPAD(:P, 8, '0'); END "
        "P = P + 1; END END").arg(produtos).arg(movimentos));
    executarBloco(c, QStringLiteral("SET GENERATOR GEN_TBESTOQUESDET_ID TO %1").arg(movimentos));
    executarBloco(c, QStringLiteral("ALTER TRIGGER TG_TBESTOQUESDET_SALDO ACTIVE"));
}

inline void carregarParcelas(fb::Conexao &c, int clientes, int parcelas)
{
    if (clientes <= 0 || parcelas <= 0)
        return;
    executarBloco(c, QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE PAGO CHAR(1); DECLARE VENC DATE; DECLARE CLI INTEGER; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  IF (I <= 500) THEN BEGIN CLI = 1; PAGO = 'N'; VENC = CURRENT_DATE - 250 + I; END "
        "  ELSE BEGIN CLI = MOD(I, %2) + 1; PAGO = IIF(MOD(I, 8) = 0, 'N', 'S'); "
        "    IF (PAGO = 'N' AND MOD(I, 3) = 0) THEN VENC = CURRENT_DATE - 1 - MOD(I, 150); "
        "    ELSE IF (PAGO = 'N') THEN VENC = CURRENT_DATE + MOD(I, 300); "
        "    ELSE VENC = CURRENT_DATE - MOD(I, 730); END "
        "  INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, VALOR, VALORPRINCIPAL, VENCIMENTO, DOCUMENTO, HISTORICO, "
        "    PAGO, VALORPAGO, DATAPAGAMENTO, NUMERODOC) "
        "  VALUES (LPAD(:I, 8, '0'), LPAD(:CLI, 8, '0'), :VENC - 30, 100 + MOD(:I, 97), 100 + MOD(:I, 97), :VENC, "
        "    'CREDIARIO', 'VENDA ' || :I, :PAGO, IIF(:PAGO = 'S', 100 + MOD(:I, 97), NULL), "
        "    IIF(:PAGO = 'S', :VENC, NULL), LPAD(:I / 3, 8, '0')); "
        "  I = I + 1; END END").arg(parcelas).arg(clientes));
}

inline void montar(const QString &caminho, const TamanhoLoja &tam)
{
    QFile::copy(BancoTeste::modeloPrincipal(), caminho);
    QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Only the one-time load of the rows runs without forced writes (it is kept as a backup and
    // never measured); every restored copy gets them back before a benchmark touches it.
    fb::Conexao::definirEscritaForcada(caminho, false);
    fb::Conexao c(caminho);
    carregarProdutos(c, tam.produtos);
    carregarFornecedores(c, tam.fornecedores);
    carregarEntradas(c, tam);
    carregarMovimentos(c, tam.produtos, tam.movimentos);
    if (tam.clientes > 0) {
        fb::Transacao t(c);
        carregarClientes(t, tam.clientes);
        t.commit();
        carregarParcelas(c, tam.clientes, tam.parcelas);
    }
    fb::Transacao t(c);
    fb::Comando cont(t, QStringLiteral("UPDATE TBCODIGOS2 SET COD = :N WHERE TABELA = :T"));
    for (const auto &[tabela, n] : {std::pair{"PRODUTOS", tam.produtos}, std::pair{"FORNECEDORES", tam.fornecedores},
                                    std::pair{"ENTRADA", tam.entradas}, std::pair{"CLIENTES", tam.clientes}}) {
        cont.definir(QStringLiteral("T"), tabela).definir(QStringLiteral("N"), n);
        cont.executar();
    }
    t.executar(QStringLiteral("UPDATE TBOPCOES SET LEITORFIXO = 'N'"));
    t.commit();
}

inline void gbak(const QStringList &args)
{
    QString programa = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    if (programa.isEmpty())
        throw std::runtime_error("gbak não encontrado (firebird3.0-utils)");
    QProcess p;
    p.start(programa, QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA")} + args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        throw std::runtime_error(("gbak falhou: " + p.readAllStandardError() + p.readAllStandardOutput()).toStdString());
}

inline QString pastaCache()
{
    const QByteArray env = qgetenv("CORVANTEL_BENCH_CACHE");
    const QString p = !env.isEmpty()
                          ? QString::fromLocal8Bit(env)
                          : QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/corvantel-bench");
    QDir().mkpath(p);
    return p;
}

} // namespace detalhe

// A fresh copy, named `nome` in the scratch folder, of the shop database of this size.
inline QString bancoLoja(const QString &nome, const TamanhoLoja &tam = {})
{
    // The model's file name carries the signature of db/: a changed schema is a new cache entry.
    const QString assinatura = QFileInfo(BancoTeste::modeloPrincipal()).completeBaseName();
    QString chave = QStringLiteral("loja-%1-p%2-f%3-e%4x%5-m%6-c%7")
                        .arg(assinatura)
                        .arg(tam.produtos).arg(tam.fornecedores).arg(tam.entradas)
                        .arg(tam.itensPorEntrada).arg(tam.movimentos).arg(tam.clientes);
    if (tam.parcelas > 0)
        chave += QStringLiteral("-i%1").arg(tam.parcelas);
    const QString backup = QDir(detalhe::pastaCache()).filePath(chave + QStringLiteral(".fbk"));
    {
        QLockFile trava(backup + QStringLiteral(".lock"));
        trava.setStaleLockTime(0);
        trava.lock();
        if (!QFile::exists(backup)) {
            const QString tmp = pasta().filePath(chave + QStringLiteral(".montagem.fdb"));
            QFile::remove(tmp);
            detalhe::montar(tmp, tam);
            detalhe::gbak({QStringLiteral("-b"), QStringLiteral("-g"), tmp, backup + QStringLiteral(".tmp")});
            QFile::remove(tmp);
            QFile::rename(backup + QStringLiteral(".tmp"), backup);
        }
    }
    const QString caminho = pasta().filePath(nome);
    QFile::remove(caminho);
    detalhe::gbak({QStringLiteral("-c"), backup, caminho});
    QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    comoOProgramaCria(caminho);
    return caminho;
}

// A real supplier note with its items repeated up to `itens`, numbered in order.
inline QString notaDeItens(int itens)
{
    QFile f(pastaShared() + QStringLiteral("/testdata/nfe/xml/42210775277525000178550030000266631762885493-procNFe.xml"));
    f.open(QIODevice::ReadOnly);
    QString xml = QString::fromUtf8(f.readAll());
    const int ini = xml.indexOf(QStringLiteral("<det nItem="));
    const int fim = xml.lastIndexOf(QStringLiteral("</det>")) + 6;
    static const QRegularExpression umDet(QStringLiteral("<det nItem=\"\\d+\">.*?</det>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QStringList modelos;
    for (auto m = umDet.globalMatch(xml.mid(ini, fim - ini)); m.hasNext();)
        modelos << m.next().captured(0);
    QString dets;
    for (int i = 0; i < itens; ++i) {
        QString d = modelos[i % modelos.size()];
        d.replace(QRegularExpression(QStringLiteral("^<det nItem=\"\\d+\">")), QStringLiteral("<det nItem=\"%1\">").arg(i + 1));
        dets += d;
    }
    xml.replace(ini, fim - ini, dets);
    const QString caminho = bench::pasta().filePath(QStringLiteral("nota%1-procNFe.xml").arg(itens));
    QFile o(caminho);
    o.open(QIODevice::WriteOnly);
    o.write(xml.toUtf8());
    return caminho;
}

} // namespace bench
