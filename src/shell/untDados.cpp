/*
 * Keeps the program's database connections and the settings they depend on. Constructing the
 * object reads Config.dat, then connects the main and the auxiliary database, checking the tables
 * of each and updating its structure before going on. The server connection is opened at its first
 * use, with a path that may come from another settings file. Receipts go to the auxiliary database
 * in their own transaction.
 */
#include "shell/untDados.h"

#include "platform/Ambiente.h"
#include "shell/regras/AtualizarBanco.h"
#include "shell/regras/CriarBanco.h"
#include "shell/regras/untStringCollection.h"
#include "shell/untRotinas.h"

#include <QHash>
#include <QFile>
#include <QMessageBox>
#include <QApplication>
#include <QStringDecoder>

#include <algorithm>

// The constructor does not set this pointer; the destructor clears it if it still points to the
// object being destroyed.
TdmDados *dmDados = nullptr;

namespace {

const QString ArquivoConfig = QStringLiteral("Config.dat");

QString decodificar(const QByteArray &bytes)
{
    // UTF-8 is tried first because accented Windows-1252 text is seldom valid UTF-8: a byte E7
    // followed by a plain letter is an error here and becomes "ç" below. Stateless makes a
    // sequence cut off at the end count as an error too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8(bytes);
    if (!utf8.hasError())
        return texto;
    QStringDecoder cp1252("windows-1252");
    // Qt may lack this code page, depending on how it was built; Latin-1 then differs only for
    // bytes 80 to 9F.
    return cp1252.isValid() ? cp1252(bytes) : QString::fromLatin1(bytes);
}

} // namespace

// Splits one line into four fields at the semicolons; missing fields stay empty. For example,
// "C:\a;b.fdb";X;;1 gives C:\a;b.fdb, X, an empty field and 1, since a semicolon inside quotes
// does not separate.
RegistroConfig analisarLinhaConfig(const QString &linha)
{
    // Longest length of each field in characters; the excess is cut silently.
    static const int larguras[] = {100, 8, 100, 1};
    QString campos[4];
    const qsizetype n = linha.size();
    qsizetype i = 0;
    for (int c = 0; c < 4 && i <= n; ++c) {
        // Blanks and control characters before a field are dropped. Those after an unquoted value
        // remain, so users of the paths trim them.
        while (i < n && (linha[i] == u' ' || linha[i].unicode() < 32))
            ++i;
        if (i >= n)
            break;
        QString valor;
        if (linha[i] == u'"') {
            // Runs to the closing quote that is followed by ';' or the end of the line.
            qsizetype j = i + 1;
            qsizetype fim = -1;
            for (; j < n; ++j) {
                if (linha[j] == u'"' && (j + 1 == n || linha[j + 1] == u';')) {
                    fim = j;
                    break;
                }
            }
            if (fim < 0) {
                valor = linha.mid(i + 1);
                // Without a closing quote the rest of the line, semicolons included, is this
                // field; n + 1 ends the loop.
                i = n + 1;
            } else {
                valor = linha.mid(i + 1, fim - i - 1);
                // Steps over the quote and its semicolon. When the quote is the last character
                // this gives n + 1, which ends the loop as well.
                i = fim + 2;
            }
        } else {
            qsizetype j = linha.indexOf(u';', i);
            if (j < 0) {
                valor = linha.mid(i);
                i = n + 1;
            } else {
                valor = linha.mid(i, j - i);
                i = j + 1;
            }
        }
        campos[c] = valor.left(larguras[c]);
    }
    return {campos[0], campos[1], campos[2], campos[3]};
}

RegistroConfig lerArquivoConfig(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.exists()) {
        // As the settings reader always did: a missing file is created empty.
        if (f.open(QIODevice::WriteOnly))
            f.close();
        return {};
    }
    if (!f.open(QIODevice::ReadOnly))
        throw ErroConfiguracao(QStringLiteral("Não foi possível ler o arquivo de configuração %1: %2")
                                   .arg(arquivo, f.errorString()));
    // Just the first line counts. The file is opened in binary mode, so CR and LF have to be
    // removed here or they would stick to the last field.
    QByteArray primeira = f.readLine();
    while (primeira.endsWith('\n') || primeira.endsWith('\r'))
        primeira.chop(1);
    return analisarLinhaConfig(decodificar(primeira));
}

// ---------------------------------------------------------------------------------------------

TdmDados::TdmDados()
{
    mostrarErro = [](const QString &texto) {
        // A message box needs a QApplication; under a plain QCoreApplication the error is not
        // shown.
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QMessageBox::critical(nullptr, QStringLiteral("Corvantel"), texto);
    };
    conectarPrincipal();
    conectarAuxiliar();
}

TdmDados::~TdmDados()
{
    if (dmDados == this)
        dmDados = nullptr;
}

const RegistroConfig &TdmDados::abrirConfig()
{
    // The file is read again at each call and m_config is replaced, so a reference returned
    // earlier shows the new values.
    m_config = lerArquivoConfig(Ambiente::arquivoTrabalho(ArquivoConfig));
    return m_config;
}

namespace {

// A path that Config.dat leaves empty cannot start the program: the message names the file.
void exigirCaminho(const QString &caminho, const QString &qual)
{
    if (caminho.trimmed().isEmpty())
        throw ErroConfiguracao(QStringLiteral("O arquivo de configuração %1 não informa o caminho do banco de dados %2.")
                                   .arg(Ambiente::arquivoTrabalho(ArquivoConfig), qual));
}

// Connects, checks that the tables that tell the database apart are there and brings an older
// database to the program's version; otherwise nothing stays open.
void conectarVerificando(fb::Conexao &conexao, const QString &caminho, const QString &banco, const QStringList &tabelas)
{
    conexao.conectar(caminho.trimmed());
    try {
        // The check comes before the update, so that a path pointing to the wrong database is
        // refused before its structure is changed.
        verificarTabelas(conexao, tabelas);
        atualizarNaPartida(conexao, banco);
    } catch (...) {
        conexao.desconectar();
        throw;
    }
}

} // namespace

void TdmDados::BDCorvantelBeforeConnect()
{
    exigirCaminho(abrirConfig().CAMINHO, QStringLiteral("principal"));
}

void TdmDados::BDaxBeforeConnect()
{
    exigirCaminho(abrirConfig().CAMINHOIMG, QStringLiteral("auxiliar"));
}

void TdmDados::conectarPrincipal()
{
    // Must run first: it refreshes m_config, whose CAMINHO the next statement uses, and throws
    // when the path is blank.
    BDCorvantelBeforeConnect();
    conectarVerificando(BDCorvantel, m_config.CAMINHO, QStringLiteral("main"),
                        {QStringLiteral("TBCODIGOS2"), QStringLiteral("TBOPCOES"), QStringLiteral("TBOPCOESGERAIS"),
                         QStringLiteral("TBUSER")});
    // A workstation on a cash box the database does not know yet gets its option row now, or it
    // could never save its settings.
    if (!caixa().trimmed().isEmpty())
        criarCaixa(BDCorvantel, caixa().trimmed());
}

void TdmDados::conectarAuxiliar()
{
    BDaxBeforeConnect();
    // The main database has a TBRECIBOS too; only the archive's has the column RECIBO.
    conectarVerificando(BDax, m_config.CAMINHOIMG, QStringLiteral("aux"), {QStringLiteral("TBRECIBOS.RECIBO")});
}

void TdmDados::BDServidorBeforeConnect()
{
    // Chooses the server path. With a first argument such as loja2, loja2.dat is tried, and
    // Config.dat serves when that file is unreadable or has no path. With no argument Config.dat
    // is used directly.
    const QStringList args = Ambiente::argumentos();
    if (!args.isEmpty() && !args.first().isEmpty()) {
        // The server settings file: first argument + ".dat"; only its path is read.
        const QString arquivo = Ambiente::arquivoTrabalho(args.first() + QStringLiteral(".dat"));
        try {
            // A missing file is created empty by this call and yields a blank path, which leads to
            // the fallback below.
            const RegistroConfig servidor = lerArquivoConfig(arquivo);
            if (!servidor.CAMINHO.trimmed().isEmpty()) {
                m_caminhoServidor = servidor.CAMINHO.trimmed();
                return;
            }
        } catch (const fb::Erro &) {
        }
        m_caminhoServidor = abrirConfig().CAMINHO.trimmed();
        return;
    }
    try {
        m_caminhoServidor = abrirConfig().CAMINHO.trimmed();
    } catch (const fb::Erro &) {
        // Keeps the previous path.
    }
}

fb::Conexao &TdmDados::servidor()
{
    // The path is worked out again only when connecting, so changed settings have no effect while
    // the connection is open.
    if (!BDServidor.conectada()) {
        BDServidorBeforeConnect();
        BDServidor.conectar(m_caminhoServidor);
    }
    return BDServidor;
}

QString TdmDados::GerarCodigo(const QString &tabela, int tamanho) { return gerarCodigo(BDCorvantel, tabela, tamanho); }

bool TdmDados::GravarRecibo(const QString &recibo, const QString &arquivoPdf, const QString &cliente, Decimal valor)
{
    // An fb::Erro does not leave this method: it goes to mostrarErro, if one is set, and the
    // caller gets false.
    try {
        QFile f(arquivoPdf);
        if (!f.open(QIODevice::ReadOnly))
            throw fb::Erro(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivoPdf, f.errorString()));
        // The whole PDF is loaded before the transaction starts, so an unreadable file never
        // reaches the database.
        const QByteArray pdf = f.readAll();
        fb::Transacao t(BDax);
        fb::Comando c(t, QStringLiteral("INSERT INTO TBRECIBOS (RECIBO, PDF, CLIENTE, DATA, VALOR) "
                                        "VALUES (:RECIBO, :BLOB1, :CLI, :DT, :VALOR)"));
        c.definir(QStringLiteral("RECIBO"), recibo)
            .definir(QStringLiteral("BLOB1"), pdf)
            .definir(QStringLiteral("CLI"), cliente)
            .definir(QStringLiteral("DT"), Ambiente::hoje())
            .definir(QStringLiteral("VALOR"), valor);
        c.executar();
        t.commit();
        return true;
    } catch (const fb::Erro &e) {
        if (mostrarErro)
            mostrarErro(e.mensagem());
        return false;
    }
}

// ---------------------------------------------------------------------------------------------

ResultadoAtualizacao atualizarNaPartida(fb::Conexao &conexao, const QString &banco)
{
    const PlanoBanco plano = planoDoBanco(banco);
    ConversaAtualizacao conversa;
    conversa.avisar = [](const QString &titulo, const QString &texto) { MostrarMensagem(titulo, texto); };
    // Yes asks for another try, any other answer gives up. The lambda holds plano by reference, so
    // it must not outlive this function.
    conversa.aguardarEstacoes = [&plano](const QStringList &estacoes) {
        return MostrarMensagem(QStringLiteral("O banco de dados %1 precisa ser atualizado, mas está aberto em outras estações.")
                                   .arg(plano.descricao()),
                               QStringLiteral("Feche o Corvantel em: %1. Tentar de novo?").arg(estacoes.join(QStringLiteral(", "))), {},
                               TipoMensagem::Pergunta)
               == mrSim;
    };
    return atualizarBanco(conexao, plano, conversa);
}
