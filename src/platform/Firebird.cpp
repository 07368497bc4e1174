/*
 * Wraps the Firebird client C API (ibase.h) in C++ objects for connections, transactions,
 * statements and column values, and turns its status vectors into typed exceptions. A Conexao
 * holds the attachment, a Transacao runs on it, a Comando is prepared inside a Transacao, and a
 * Campo reads one column straight from the Comando's fetch buffer. A command is built, given
 * values, executed and then stepped with proximo(), and each fetch overwrites the row that earlier
 * Campos look at. The "lost" mark and the attachment number on the Conexao tell transactions and
 * kept statements that their server side is gone. Rows can also be copied out in bulk and handed
 * to another thread in batches.
 */
#include "platform/Firebird.h"

#include "platform/CopiaSeguranca.h"

#include <ibase.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <type_traits>

namespace fb {

// The header's stand-ins for the library's types are the library's own.
static_assert(std::is_same_v<HandleCliente, FB_API_HANDLE>);
static_assert(std::is_same_v<std::intptr_t, ISC_STATUS>);
// Code that includes just the header compares error codes with this constant, so it has to equal
// the library's number.
static_assert(codigos::ArquivoDeOutraVersao == isc_wrong_ods);

namespace detalhe {

// Allocated with calloc for as many columns as its sqln says (sqlvar runs past its declared one).
struct Descricao : XSQLDA {};

// A statement kept prepared for the next Comando of its text.
struct Preparado {
    // Handle of an idle statement. It belongs to the attachment that prepared it and has to be
    // dropped before that attachment is closed.
    isc_stmt_handle stmt = 0;
    int tipo = 0;
    // Output descriptor. Its data pointers still aim at the buffers of the Comando that gave it
    // back, so prepararSaida has to run before the next fetch.
    DescricaoPtr saida{nullptr, std::free};
    DescricaoPtr entrada{nullptr, std::free}; // as described
    std::vector<QString> nomes;
};

// The statement cache of one Conexao. It holds idle statements: a Comando takes its entry out
// while using it and puts it back in its destructor.
struct Preparados {
    // Number of living ReusoComandos. Statements are looked up and kept while it is above zero.
    int reusos = 0;
    unsigned geracao = 0; // a new one at every release: a statement of an older one is not kept
    // Keyed by the SQL text as the caller wrote it, with its named parameters, so two texts that
    // differ in one blank are two entries.
    std::map<QString, Preparado> porSql;
};

} // namespace detalhe

namespace {

constexpr unsigned short Dialeto = SQL_DIALECT_V6;
// Character set numbers as a text column's sqlsubtype carries them in its low byte; the byte above
// it holds the collation.
constexpr short CharsetUtf8 = 4;
constexpr short CharsetOctets = 1;
constexpr short CharsetNone = 0;
constexpr qsizetype TextoMaximo = 32765; // bytes of the widest VARCHAR
// A QDate's Julian day minus this base is the ISC_DATE: 01/01/2000 is Julian day 2451545, so it is
// stored as 51544.
constexpr int DiaJulianoBase = 2400001; // ISC_DATE counts days from 17/11/1858

using Status = ISC_STATUS_ARRAY;

// Joins the messages of a status vector, one per line. fb_interpret moves p forward by one message
// at each call and returns zero when none is left.
QString textoDoStatus(const ISC_STATUS *status)
{
    QString mensagem;
    char buffer[1024];
    const ISC_STATUS *p = status;
    while (fb_interpret(buffer, sizeof buffer, &p) > 0) {
        if (!mensagem.isEmpty())
            mensagem += QLatin1Char('\n');
        mensagem += QString::fromLocal8Bit(buffer);
    }
    return mensagem;
}

// Looks for any of the given codes in the whole vector, not just in its first position, since the
// server often puts a general error first and the specific one after it.
bool contemCodigo(const ISC_STATUS *status, std::initializer_list<ISC_STATUS> codigos)
{
    // The vector is a run of tagged arguments ended by isc_arg_end. The upper bound keeps the read
    // of status[i + 1] inside the array.
    for (int i = 0; status[i] != isc_arg_end && i < ISC_STATUS_LENGTH - 1;) {
        const ISC_STATUS tipo = status[i];
        if (tipo == isc_arg_gds) {
            for (ISC_STATUS c : codigos)
                if (status[i + 1] == c)
                    return true;
            i += 2;
        } else if (tipo == isc_arg_cstring) {
            // A counted string takes three slots (tag, length, pointer) where the other arguments
            // take two. Stepping by two here would read the pointer as a tag.
            i += 3;
        } else {
            i += 2;
        }
    }
    return false;
}

// The server says by how much a text missed its column ("expected length 60, actual 61").
QString textoMaiorQueColuna(const ISC_STATUS *status)
{
    // The match needs six slots in a row: the gds tag and its code, then a number tag and the
    // limit, then a number tag and the actual length. The bound leaves room for status[i + 5].
    for (int i = 0; status[i] != isc_arg_end && i < ISC_STATUS_LENGTH - 5;) {
        const ISC_STATUS tipo = status[i];
        if (tipo == isc_arg_gds && status[i + 1] == isc_trunc_limits && status[i + 2] == isc_arg_number
            && status[i + 4] == isc_arg_number)
            return QStringLiteral("Texto maior do que o campo do banco de dados permite (limite %1, informado %2).")
                .arg(status[i + 3])
                .arg(status[i + 5]);
        i += tipo == isc_arg_cstring ? 3 : 2;
    }
    return QStringLiteral("Texto maior do que o campo do banco de dados permite.");
}

// The attachment itself broke: the server went away (stopped, killed, restarted) or the network.
bool conexaoPerdida(const ISC_STATUS *status)
{
    return contemCodigo(status, {isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection,
                                 isc_conn_lost, isc_att_shutdown});
}

// Turns a failed call's status into the exception class that callers catch. The tests run in order
// and the first match decides, so a vector that carries both a broken connection and a lock
// conflict is reported as a lost connection.
[[noreturn]] void lancar(const ISC_STATUS *status, const QString &contexto = {})
{
    QString mensagem = textoDoStatus(status);
    if (!contexto.isEmpty())
        mensagem = contexto + QLatin1Char('\n') + mensagem;
    // status[0] is the tag of the first argument, so the main error code is in status[1].
    const long codigo = status[1];
    const int sqlcode = isc_sqlcode(status);
    // The user gets the fixed text about the cancelled operation; the server's own words travel in
    // the exception's detail.
    if (conexaoPerdida(status))
        throw ErroConexaoPerdida(textoConexaoPerdida(), codigo, sqlcode, mensagem);
    if (contemCodigo(status, {isc_lock_conflict, isc_update_conflict, isc_deadlock}))
        throw ErroBloqueio(mensagem, codigo, sqlcode);
    if (contemCodigo(status, {isc_unique_key_violation, isc_no_dup}))
        throw ErroChaveDuplicada(mensagem, codigo, sqlcode);
    if (contemCodigo(status, {isc_string_truncation}))
        throw ErroTextoLongo(textoMaiorQueColuna(status) + QLatin1Char('\n') + mensagem, codigo, sqlcode);
    if (contemCodigo(status, {isc_foreign_key}))
        throw ErroChaveEstrangeira(mensagem, codigo, sqlcode);
    throw Erro(mensagem, codigo, sqlcode);
}

// Allocates a zeroed descriptor with room for n columns. It comes from calloc, so it is released
// with std::free, as DescricaoPtr does.
detalhe::Descricao *novoSqlda(int n)
{
    // XSQLDA_LENGTH counts from the one column declared inside the struct, so a statement without
    // columns or parameters still gets room for one.
    n = std::max(n, 1);
    auto *d = static_cast<detalhe::Descricao *>(std::calloc(1, XSQLDA_LENGTH(n)));
    d->version = SQLDA_VERSION1;
    d->sqln = static_cast<short>(n);
    return d;
}

// Gives 1 for zero or a negative n. Callers pass -sqlscale: a NUMERIC column with scale -2 gives
// 100.
std::int64_t potenciaDe10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// The lowest bit of sqltype says whether the column may be NULL. Clearing it lets one case label
// serve both forms of a type.
int tipoBase(const XSQLVAR &v) { return v.sqltype & ~1; }

// The column `indice` of a statement's output.
const XSQLVAR &varDe(const detalhe::Descricao &saida, int indice)
{
    if (indice < 0 || indice >= saida.sqld)
        throw Erro(QStringLiteral("Coluna inexistente: %1").arg(indice));
    return saida.sqlvar[indice];
}

// Builds the attach parameters: a version byte, then items of one tag byte, one length byte and
// the value. The character set item, for instance, is its tag, the byte 4 and the letters UTF8.
QByteArray parametrosConexao(const Credenciais &cred)
{
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    auto texto = [&dpb](char item, const QByteArray &valor) {
        dpb.append(item);
        dpb.append(char(valor.size()));
        dpb.append(valor);
    };
    texto(isc_dpb_user_name, cred.usuario.toUtf8());
    texto(isc_dpb_password, cred.senha.toUtf8());
    // The rest of the code leans on this: texts are decoded as UTF-8 and declared widths are
    // divided by four bytes per character.
    texto(isc_dpb_lc_ctype, "UTF8");
    dpb.append(char(isc_dpb_sql_dialect));
    dpb.append(char(4));
    // DPB integers go with the low byte first, so the dialect sits in the first byte and the other
    // three are zero.
    const char dialeto[4] = {char(Dialeto), 0, 0, 0};
    dpb.append(dialeto, 4);
    return dpb;
}

// Quotes a text as an SQL literal by doubling its apostrophes: D'Avila becomes 'D''Avila'. CREATE
// DATABASE takes its values inside the statement text, not as parameters.
QString aspasSql(QString s) { return QLatin1Char('\'') + s.replace(u'\'', QStringLiteral("''")) + QLatin1Char('\''); }

} // namespace

Erro::Erro(const QString &mensagem, long codigo, int sqlcode, const QString &detalhe)
    : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem), m_detalhe(detalhe), m_codigo(codigo),
      m_sqlcode(sqlcode)
{
}

QString textoConexaoPerdida()
{
    return QStringLiteral("A conexão com o servidor de banco de dados foi perdida e está sendo refeita.\n"
                          "A operação em andamento foi cancelada por inteiro: nada dela foi gravado.");
}

// ---------------------------------------------------------------------------------------------
// Conexao

Conexao::Conexao() = default;

Conexao::Conexao(const QString &caminho, const Credenciais &cred) { conectar(caminho, cred); }

// Drops the kept statements while their attachment is still open, then detaches. Errors are
// swallowed, since a destructor must not throw; desconectar is the call that reports them.
Conexao::~Conexao()
{
    liberarPreparados();
    if (m_handle) {
        Status st;
        isc_detach_database(st, &m_handle);
        m_handle = 0;
    }
}

// Opens the database, closing a previous attachment first. The path and credentials are stored
// after the attach succeeds, so a failed attempt leaves the former ones in place for reconectar,
// although the former attachment is already closed by then.
void Conexao::conectar(const QString &caminho, const Credenciais &cred)
{
    if (m_handle)
        desconectar();
    if (caminho.trimmed().isEmpty())
        throw ErroConexao(QStringLiteral("Caminho do banco de dados não informado."));
    const QByteArray dpb = parametrosConexao(cred);
    const QByteArray arquivo = caminho.toUtf8();
    Status st;
    if (isc_attach_database(st, static_cast<short>(arquivo.size()), arquivo.constData(), &m_handle,
                            static_cast<short>(dpb.size()), dpb.constData())) {
        m_handle = 0;
        // The message is read before the status is searched and goes along as detail with the two
        // friendlier errors below; the general error shows it directly.
        const QString texto = textoDoStatus(st);
        // The embedded engine of another program (or another copy of this one) has the file.
        if (contemCodigo(st, {isc_already_opened}))
            throw ErroConexao(QStringLiteral("O banco de dados %1 está aberto por outro programa neste computador.\n"
                                             "Feche o outro programa (ou a outra cópia do Corvantel) e tente de novo.")
                                  .arg(caminho),
                              st[1], isc_sqlcode(st), texto);
        // Held for one program alone: an upgrade running, or the technician's maintenance.
        if (contemCodigo(st, {isc_shutdown}))
            throw ErroConexao(QStringLiteral("O banco de dados %1 está fechado para as estações durante uma atualização "
                                             "ou manutenção.\nTente de novo em alguns minutos.")
                                  .arg(caminho),
                              st[1], isc_sqlcode(st), texto);
        throw ErroConexao(QStringLiteral("Não foi possível abrir o banco de dados %1\n%2").arg(caminho, texto),
                          st[1], isc_sqlcode(st));
    }
    m_caminho = caminho;
    m_credenciais = cred;
    m_perdida = false;
    // A new number for each attachment. A Transacao remembers the number it was started under and
    // so notices that the attachment was replaced beneath it.
    ++m_anexo;
}

void Conexao::desconectar()
{
    // With the server side gone a detach error tells nothing new, so the handle is let go quietly.
    if (m_perdida) {
        largarAnexo();
        return;
    }
    // Goes before the detach, because the statements belong to the attachment.
    liberarPreparados();
    if (!m_handle)
        return;
    Status st;
    if (isc_detach_database(st, &m_handle)) {
        // A detach refused because of open work still lets go of the handle; a server gone away
        // has nothing left to refuse.
        m_handle = 0;
        if (!conexaoPerdida(st))
            lancar(st, QStringLiteral("Erro ao desconectar de %1").arg(m_caminho));
    }
    m_handle = 0;
}

// Lets go of a broken attachment without raising errors and clears the lost mark. The path and
// credentials stay, because reconectar opens the same database with them.
void Conexao::largarAnexo()
{
    // The server side is gone: the kept statements and the handle are only released here.
    liberarPreparados();
    if (m_handle) {
        Status st;
        isc_detach_database(st, &m_handle);
        m_handle = 0;
    }
    m_perdida = false;
}

// Replaces a lost attachment with a new one to the same database. Transactions of the old one are
// not carried over; they find out through the attachment number.
void Conexao::reconectar()
{
    const QString caminho = m_caminho;
    largarAnexo();
    try {
        conectar(caminho, m_credenciais);
    } catch (const ErroConexao &e) {
        // largarAnexo cleared the mark. Setting it again makes the next Transacao::iniciar try to
        // reconnect instead of reporting that no database is connected.
        m_perdida = true;
        // The failed attach is raised as a lost connection, so callers handle it like a loss in
        // mid-operation. The server's reason stays in the detail, taken from the message when the
        // attach error had no detail of its own.
        throw ErroConexaoPerdida(
            QStringLiteral("A conexão com o servidor de banco de dados foi perdida e não pôde ser refeita.\n"
                           "Verifique se o servidor está ligado e tente de novo; o programa pode ser fechado."),
            e.codigo(), e.sqlcode(), e.detalhe().isEmpty() ? e.mensagem() : e.detalhe());
    }
}

// Like lancar, but marks the connection as lost first when the status says so. Without the mark
// the next iniciar would go on using the dead attachment.
void Conexao::falhar(const ISC_STATUS *status, const QString &contexto)
{
    if (conexaoPerdida(status))
        m_perdida = true;
    lancar(status, contexto);
}

// Drops the idle statements and starts a new generation. Statements in use at this moment are not
// in the map; their Comando sees the changed generation in its destructor and drops them instead
// of putting them back.
void Conexao::liberarPreparados()
{
    if (!m_preparados)
        return;
    for (auto &[sql, p] : m_preparados->porSql) {
        Status st;
        // The result is ignored: on a lost attachment the drop may be refused, and the entry is
        // discarded either way.
        isc_dsql_free_statement(st, &p.stmt, DSQL_drop);
    }
    m_preparados->porSql.clear();
    ++m_preparados->geracao;
}

// While at least one of these lives, the connection keeps finished statements prepared for reuse.
// They may be nested, because they are counted.
ReusoComandos::ReusoComandos(Conexao &conexao) : m_conexao(conexao)
{
    if (!conexao.m_preparados)
        conexao.m_preparados = std::make_unique<detalhe::Preparados>();
    ++conexao.m_preparados->reusos;
}

ReusoComandos::~ReusoComandos()
{
    // The outermost scope releases what was kept. The Conexao has to outlive this object, which
    // holds a reference to it.
    if (--m_conexao.m_preparados->reusos == 0)
        m_conexao.liberarPreparados();
}

// Creates the database with SQL and then attaches to it in the normal way. The CREATE statement
// opens an attachment of its own in m_handle, which conectar closes first.
void Conexao::criarBanco(const QString &caminho, const Credenciais &cred)
{
    if (m_handle)
        desconectar();
    const QString sql = QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE 8192 "
                                       "DEFAULT CHARACTER SET UTF8")
                            .arg(aspasSql(caminho), aspasSql(cred.usuario), aspasSql(cred.senha));
    const QByteArray u = sql.toUtf8();
    isc_tr_handle tr = 0;
    Status st;
    // A length of zero tells the library that the text ends at its null byte. There is no
    // transaction yet, so tr stays zero.
    if (isc_dsql_execute_immediate(st, &m_handle, &tr, 0, u.constData(), Dialeto, nullptr)) {
        m_handle = 0;
        throw ErroConexao(QStringLiteral("Não foi possível criar o banco de dados %1\n%2").arg(caminho, textoDoStatus(st)),
                          st[1], isc_sqlcode(st));
    }
    // Set before conectar, because the desconectar inside it names this path if the detach fails.
    m_caminho = caminho;
    // Reattach so the connection carries our character set and dialect.
    conectar(caminho, cred);
}

// Deletes the attached database file; without an attachment it does nothing. When the server
// refuses, the handle is kept and the connection goes on.
void Conexao::apagarBanco()
{
    if (!m_handle)
        return;
    Status st;
    if (isc_drop_database(st, &m_handle))
        lancar(st, QStringLiteral("Erro ao apagar %1").arg(m_caminho));
    m_handle = 0;
}

namespace {

// Attaches once with one more DPB item that changes the database's header, and detaches.
void alterarCabecalho(const QString &caminho, const Credenciais &cred, const QByteArray &item, const QString &falha)
{
    // After its version byte a DPB is a plain run of items, so one more can be added at the end.
    const QByteArray dpb = parametrosConexao(cred) + item;
    const QByteArray arquivo = caminho.toUtf8();
    isc_db_handle h = 0;
    Status st;
    if (isc_attach_database(st, static_cast<short>(arquivo.size()), arquivo.constData(), &h,
                            static_cast<short>(dpb.size()), dpb.constData()))
        lancar(st, falha);
    isc_detach_database(st, &h);
}

} // namespace

// Sends a one-byte value: the tag, the length 1, then 1 for forced writes or 0 without them.
void Conexao::definirEscritaForcada(const QString &caminho, bool forcada, const Credenciais &cred)
{
    QByteArray item;
    item.append(char(isc_dpb_force_write));
    item.append(char(1));
    item.append(char(forcada ? 1 : 0));
    alterarCabecalho(caminho, cred, item, QStringLiteral("Não foi possível alterar a gravação de %1").arg(caminho));
}

void Conexao::definirPaginasCache(const QString &caminho, int paginas, const Credenciais &cred)
{
    QByteArray item;
    item.append(char(isc_dpb_set_page_buffers));
    item.append(char(4));
    // 2048 pages are 0x0800 and go out as the bytes 00 08 00 00.
    for (int i = 0; i < 4; ++i) // little-endian, as the client library reads DPB integers
        item.append(char((paginas >> (8 * i)) & 0xFF));
    alterarCabecalho(caminho, cred, item, QStringLiteral("Não foi possível alterar o cache de %1").arg(caminho));
}

namespace {

// SPB and request items: one byte of tag, then a length of one (attach) or two (request) bytes.
void itemServico(QByteArray &spb, char item, const QByteArray &valor, bool longo)
{
    spb.append(item);
    // The low byte of the length goes first: a value of 300 bytes (0x012C) is announced as 2C 01.
    if (longo)
        spb.append(char(valor.size() & 0xFF)).append(char((valor.size() >> 8) & 0xFF));
    else
        spb.append(char(valor.size()));
    spb.append(valor);
}

// "host:path" (a drive letter alone is no host) goes to that server's service manager.
struct Endereco {
    bool remoto;
    QByteArray servico;
    QByteArray banco;
    explicit Endereco(const QString &caminho)
    {
        const qsizetype doisPontos = caminho.indexOf(u':');
        // A colon at position 1 is a drive letter and no colon gives -1, so both count as local.
        // "srv:/d/x.fdb" has it at 3, which gives the service "srv:service_mgr" and the database
        // "/d/x.fdb".
        remoto = doisPontos > 1;
        servico = (remoto ? caminho.left(doisPontos + 1) : QString()).toUtf8() + "service_mgr";
        // The service manager already runs on that server, so it gets the path without the host.
        banco = (remoto ? caminho.mid(doisPontos + 1) : caminho).toUtf8();
    }
};

// Runs one request on the service manager of the database's server and waits for its end; a
// failure raises Erro with `falha` and the server's reason.
void executarServico(const Endereco &e, const Credenciais &cred, const QByteArray &pedido, const QString &falha)
{
    QByteArray spb;
    // The attach block opens with two version bytes, and its items use one-byte lengths; the
    // request items built by the callers use two.
    spb.append(char(isc_spb_version)).append(char(isc_spb_current_version));
    itemServico(spb, isc_spb_user_name, cred.usuario.toUtf8(), false);
    itemServico(spb, isc_spb_password, cred.senha.toUtf8(), false);
    Status st;
    isc_svc_handle svc = 0;
    if (isc_service_attach(st, static_cast<unsigned short>(e.servico.size()), e.servico.constData(), &svc,
                           static_cast<unsigned short>(spb.size()), spb.constData()))
        lancar(st, falha);
    // Detaches on each way out, including the exceptions raised by lancar. It uses a status of its
    // own, so the one being reported is not overwritten.
    struct Desligar {
        isc_svc_handle &h;
        ~Desligar()
        {
            Status s;
            isc_service_detach(s, &h);
        }
    } desligar{svc};

    // Starting only launches the task on the server. A failure during the work shows up in the
    // queries below, so returning here would report success too early.
    if (isc_service_start(st, &svc, nullptr, static_cast<unsigned short>(pedido.size()), pedido.constData()))
        lancar(st, falha);
    // The service ends when it has no more lines to give; its failure comes back on a query.
    const char itens[] = {isc_info_svc_line};
    char resposta[1024];
    for (;;) {
        if (isc_service_query(st, &svc, nullptr, 0, nullptr, sizeof itens, itens, sizeof resposta, resposta))
            lancar(st, falha);
        if (resposta[0] != isc_info_svc_line)
            break;
        // The length comes as two bytes, low byte first. The unsigned casts keep a byte of 0x80 or
        // more from turning negative.
        const int tamanho = static_cast<unsigned char>(resposta[1]) | (static_cast<unsigned char>(resposta[2]) << 8);
        // An empty line is taken as the end of the output.
        if (tamanho == 0)
            break;
    }
}

// The backup holds every password: where this machine sees the database file (embedded, or a
// server on this machine), the backup file is made beforehand with the database's owner, group
// and permissions, and the service writes into it. True when it was made so.
bool prepararArquivoCopia(const Endereco &e, const QByteArray &arquivo)
{
    struct stat banco {};
    if (::stat(e.banco.constData(), &banco) != 0)
        return false; // a server elsewhere: its own user and umask decide
    // O_EXCL makes the open fail when the file already exists, so an existing one is not changed
    // here. Mode 0600 keeps the new file to this user until its owner and group are set.
    const int fd = ::open(arquivo.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // Keeps the read and write bits and drops execute and the special bits: a database of mode
    // 0660 gives a backup of mode 0660.
    const mode_t modo = banco.st_mode & 0666;
    bool dono = ::fchown(fd, banco.st_uid, banco.st_gid) == 0;
    // The value -1 leaves the owner unchanged. This counts as success just when the group could be
    // set and the database's owner is this very user.
    if (!dono) // not allowed to give it away: the group at least, when this user is in it
        dono = ::fchown(fd, static_cast<uid_t>(-1), banco.st_gid) == 0 && banco.st_uid == ::geteuid();
    ::fchmod(fd, modo);
    ::close(fd);
    // Without a host in the path the file is kept even when its owner could not be changed.
    if (e.remoto && !dono) {
        // The server's user could not write a file that is ours alone: it makes its own.
        ::unlink(arquivo.constData());
        return false;
    }
    return true;
}

} // namespace

// Backs up the database to a file through the service manager. The file name is resolved by the
// server, so for a remote database the backup lands on the server's machine.
void copiarSeguranca(const QString &caminho, const QString &arquivo, const Credenciais &cred)
{
    const Endereco e(caminho);
    const QByteArray nomeArquivo = arquivo.toUtf8();
    // The result is not needed: when no file could be made beforehand, the service creates it and
    // the check at the end narrows its permissions.
    prepararArquivoCopia(e, nomeArquivo);
    QByteArray pedido;
    pedido.append(char(isc_action_svc_backup));
    itemServico(pedido, isc_spb_dbname, e.banco, true);
    itemServico(pedido, isc_spb_bkp_file, nomeArquivo, true);
    executarServico(e, cred, pedido,
                    QStringLiteral("Não foi possível gravar a cópia de segurança de %1 em %2").arg(caminho, arquivo));
    // A file the server made itself, on this machine and ours to change, still gets the database's permissions.
    struct stat banco {}, copia {};
    if (::stat(e.banco.constData(), &banco) == 0 && ::stat(nomeArquivo.constData(), &copia) == 0
        && (copia.st_mode & 0777 & ~(banco.st_mode & 0666)) != 0)
        ::chmod(nomeArquivo.constData(), copia.st_mode & banco.st_mode & 0666);
}

// Closes the database to other users before an upgrade, or opens it again. The service manager
// does this, so it needs no open Conexao. An Exclusivo call has to be followed by one with the
// other mode, or the stations stay locked out.
void mudarModoBanco(const QString &caminho, ModoBanco modo, const Credenciais &cred)
{
    const Endereco e(caminho);
    QByteArray pedido;
    pedido.append(char(isc_action_svc_properties));
    itemServico(pedido, isc_spb_dbname, e.banco, true);
    if (modo == ModoBanco::Exclusivo) {
        // Single-user shutdown: every other attachment is ended now; only one attachment of SYSDBA
        // or the owner gets in until the database is online again.
        pedido.append(char(isc_spb_prp_shutdown_mode)).append(char(isc_spb_prp_sm_single));
        pedido.append(char(isc_spb_prp_force_shutdown));
        // The four-byte value of the forced shutdown is its waiting time in seconds; zero ends the
        // other attachments without delay.
        const char zero[4] = {0, 0, 0, 0};
        pedido.append(zero, 4);
    } else {
        pedido.append(char(isc_spb_prp_online_mode)).append(char(isc_spb_prp_sm_normal));
    }
    executarServico(e, cred, pedido,
                    modo == ModoBanco::Exclusivo
                        ? QStringLiteral("Não foi possível reservar o banco de dados %1 para a atualização").arg(caminho)
                        : QStringLiteral("Não foi possível liberar o banco de dados %1 para as estações").arg(caminho));
}

// ---------------------------------------------------------------------------------------------
// Transacao

Transacao::Transacao(Conexao &conexao, OpcoesTransacao opcoes, bool iniciarJa)
    : m_conexao(conexao), m_opcoes(opcoes)
{
    if (iniciarJa)
        iniciar();
}

// Work that was not committed is rolled back, so an exception between the start and commit()
// undoes it. Errors are ignored, since a destructor must not throw.
Transacao::~Transacao()
{
    if (m_handle) {
        Status st;
        if (isc_rollback_transaction(st, &m_handle))
            m_handle = 0;
    }
}

// Drops the handle when its attachment is marked lost or was replaced, and says whether it did. A
// transaction started under attachment 3 is dropped once the connection is on attachment 4, even
// though that connection works.
bool Transacao::largarSeAnexoPerdido()
{
    if (!m_handle || (m_anexo == m_conexao.anexo() && !m_conexao.perdida()))
        return false;
    Status st;
    isc_rollback_transaction(st, &m_handle); // nothing to undo: the server side is gone
    m_handle = 0;
    return true;
}

// Starts the transaction unless one is running, so it may be called again freely. A dead handle is
// dropped first; otherwise the check for a running transaction would take it for a live one.
void Transacao::iniciar()
{
    largarSeAnexoPerdido();
    if (m_handle)
        return;
    if (m_conexao.perdida())
        m_conexao.reconectar();
    if (!m_conexao.conectada())
        throw Erro(QStringLiteral("Banco de dados não conectado."));
    QByteArray tpb;
    tpb.append(char(isc_tpb_version3));
    tpb.append(char(m_opcoes.somenteLeitura ? isc_tpb_read : isc_tpb_write));
    switch (m_opcoes.isolamento) {
    case Isolamento::ReadCommitted:
        tpb.append(char(isc_tpb_read_committed));
        // recVersion matters in this mode alone. With it a reader gets the last committed version
        // of a record; without it a pending change by another transaction is a conflict or a wait.
        tpb.append(char(m_opcoes.recVersion ? isc_tpb_rec_version : isc_tpb_no_rec_version));
        break;
    case Isolamento::Snapshot:
        tpb.append(char(isc_tpb_concurrency));
        break;
    case Isolamento::Consistencia:
        tpb.append(char(isc_tpb_consistency));
        break;
    }
    if (m_opcoes.espera) {
        tpb.append(char(isc_tpb_wait));
        // With zero or a negative time no timeout is sent, and the transaction waits for a lock
        // without a limit.
        if (m_opcoes.tempoEspera > 0) {
            tpb.append(char(isc_tpb_lock_timeout));
            tpb.append(char(4));
            const std::int32_t t = m_opcoes.tempoEspera;
            tpb.append(reinterpret_cast<const char *>(&t), 4);
        }
    } else {
        tpb.append(char(isc_tpb_nowait));
    }
    Status st;
    // Runs twice at most: refeita becomes true on the continue, so a second lost connection goes
    // to falhar and is raised.
    for (bool refeita = false;; refeita = true) {
        if (!isc_start_transaction(st, &m_handle, 1, m_conexao.handle(), static_cast<unsigned short>(tpb.size()),
                                   tpb.constData()))
            break;
        m_handle = 0;
        // A server restarted while this workstation was idle: nothing of this transaction is lost
        // yet, so the attachment is opened again once and the start tried again.
        if (!refeita && conexaoPerdida(st)) {
            // reconectar raises its own error when the server is still away, which leaves the
            // loop.
            m_conexao.m_perdida = true;
            m_conexao.reconectar();
            continue;
        }
        m_conexao.falhar(st, QStringLiteral("Erro ao iniciar a transação"));
    }
    // Read after the loop, since a reconnection inside it changes the number.
    m_anexo = m_conexao.anexo();
}

// Does nothing when no transaction is running. After an ordinary refusal the handle is kept, so
// the caller can still roll back; after a lost connection it is cleared.
void Transacao::commit()
{
    // Work of a lost attachment is gone with it: never reported as saved.
    if (largarSeAnexoPerdido())
        throw ErroConexaoPerdida(textoConexaoPerdida());
    if (!m_handle)
        return;
    Status st;
    if (isc_commit_transaction(st, &m_handle)) {
        if (conexaoPerdida(st))
            m_handle = 0;
        m_conexao.falhar(st);
    }
    m_handle = 0;
}

// A lost connection is not an error here, because the server undoes unfinished work by itself. The
// loss is still marked, so that the next iniciar reconnects.
void Transacao::rollback()
{
    if (largarSeAnexoPerdido() || !m_handle)
        return;
    Status st;
    if (isc_rollback_transaction(st, &m_handle)) {
        // The handle is gone on the server side when the connection is lost: nothing is left to undo.
        m_handle = 0;
        if (conexaoPerdida(st)) {
            m_conexao.m_perdida = true;
            return;
        }
        lancar(st);
    }
    m_handle = 0;
}

// Runs a statement once without preparing it, starting the transaction if needed. The text goes as
// it is: named parameters are not converted and no values are passed.
void Transacao::executar(const QString &sql)
{
    iniciar();
    const QByteArray u = sql.toUtf8();
    Status st;
    if (isc_dsql_execute_immediate(st, m_conexao.handle(), &m_handle, static_cast<unsigned short>(u.size()),
                                   u.constData(), Dialeto, nullptr))
        m_conexao.falhar(st);
}

// ---------------------------------------------------------------------------------------------
// Parameters

SqlPosicional converterParametros(const QString &sql)
{
    SqlPosicional r;
    r.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    auto identificador = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            // A doubled quote needs no special care: 'a''b' is read as the two literals 'a' and
            // 'b', copied one after the other. With no closing quote the rest of the text is
            // copied and the loop ends.
            while (j < n && sql[j] != c)
                ++j;
            r.sql += sql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            r.sql += sql.mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            r.sql += sql.mid(i, j - i);
            // A letter or underscore has to follow the colon, so ":1" stays as it is, and so does
            // the second colon of "::".
            i = j;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')
                   && (i == 0 || sql[i - 1] != u':')) {
            qsizetype j = i + 1;
            while (j < n && identificador(sql[j]))
                ++j;
            r.nomes.push_back(sql.mid(i + 1, j - i - 1).toUpper());
            r.sql += QLatin1Char('?');
            i = j;
        } else {
            r.sql += c;
            ++i;
        }
    }
    return r;
}

// ---------------------------------------------------------------------------------------------
// Comando

namespace {

// How many statements a connection keeps for reuse at most.
constexpr std::size_t PreparadosMaximo = 256;

// Copies the descriptor with its full room of sqln columns. The data pointers inside are copied as
// they are, so the copy needs buffers of its own before use.
detalhe::Descricao *copiaSqlda(const detalhe::Descricao *d)
{
    auto *c = static_cast<detalhe::Descricao *>(std::malloc(XSQLDA_LENGTH(d->sqln)));
    std::memcpy(c, d, XSQLDA_LENGTH(d->sqln));
    return c;
}

} // namespace

// Takes a prepared statement of the same text from the connection's cache, or prepares a new one.
// Reuse saves the calls to the server that prepare and describe the statement.
Comando::Comando(Transacao &transacao, const QString &sql)
    : m_transacao(transacao), m_conexao(transacao.conexao()), m_sql(sql)
{
    // Has to come before the search: it may reconnect, which empties the cache of handles from the
    // old attachment.
    transacao.iniciar();
    detalhe::Preparados *reuso = m_conexao.m_preparados && m_conexao.m_preparados->reusos > 0
                                     ? m_conexao.m_preparados.get() : nullptr;
    if (reuso) {
        const auto it = reuso->porSql.find(sql);
        if (it != reuso->porSql.end()) {
            detalhe::Preparado &p = it->second;
            m_stmt = p.stmt;
            m_tipo = p.tipo;
            m_saida = std::move(p.saida);
            m_entradaDescrita = std::move(p.entrada);
            // Binding writes the types of the values into m_entrada, so the clean description is
            // kept apart and a fresh copy is used for binding.
            m_entrada.reset(copiaSqlda(m_entradaDescrita.get()));
            m_nomesParametros = std::move(p.nomes);
            m_geracao = reuso->geracao;
            // Taken out while in use, so a second Comando of the same text living at the same time
            // prepares its own statement instead of sharing this cursor.
            reuso->porSql.erase(it);
            lerLimitesCaracteres(*m_entradaDescrita);
            indexarParametros();
            prepararSaida();
            return;
        }
    }
    preparar(sql);
    if (reuso) {
        // Copied before any value is bound, while the descriptor still holds the declared types.
        // Its presence also tells the destructor that the statement may be kept.
        m_entradaDescrita.reset(copiaSqlda(m_entrada.get()));
        m_geracao = reuso->geracao;
    }
}

// Prepares the statement on the server and learns its kind, columns and parameters. The steps
// depend on each other: names are taken from the text first, and the widths are read before
// binding can change them.
void Comando::preparar(const QString &sql)
{
    Transacao &transacao = m_transacao;
    SqlPosicional p = converterParametros(sql);
    m_nomesParametros = std::move(p.nomes);
    const QByteArray u = p.sql.toUtf8();
    if (u.size() > 65535) // its length travels in 16 bits
        throw Erro(QStringLiteral("Comando SQL longo demais (%1 bytes):\n%2").arg(u.size()).arg(sql.left(200)));
    Status st;
    if (isc_dsql_allocate_statement(st, transacao.conexao().handle(), &m_stmt))
        m_conexao.falhar(st);
    // Until it is ready, a refused statement is freed on the way out, with a status of its own:
    // the server's reason for the refusal is kept.
    struct Liberar {
        isc_stmt_handle &stmt;
        // Set at the very end. The constructor calls this method, and C++ does not run the
        // destructor of an object whose constructor threw, so ~Comando would not free the handle.
        bool pronto = false;
        ~Liberar()
        {
            Status s;
            if (!pronto && stmt && !isc_dsql_free_statement(s, &stmt, DSQL_drop))
                stmt = 0;
        }
    } liberar{m_stmt};
    // A first guess that spares a second call for most queries. For one with 35 columns the
    // library sets sqld to 35 and the description is repeated below with enough room.
    m_saida.reset(novoSqlda(20));
    if (isc_dsql_prepare(st, transacao.handle(), &m_stmt, static_cast<unsigned short>(u.size()), u.constData(),
                         Dialeto, m_saida.get()))
        m_conexao.falhar(st, QStringLiteral("Erro no comando SQL:\n%1").arg(sql.trimmed()));
    if (m_saida->sqld > m_saida->sqln) {
        m_saida.reset(novoSqlda(m_saida->sqld));
        if (isc_dsql_describe(st, &m_stmt, Dialeto, m_saida.get()))
            m_conexao.falhar(st);
    }
    const char pedido[] = {isc_info_sql_stmt_type};
    char resposta[16] = {};
    if (isc_dsql_sql_info(st, &m_stmt, sizeof pedido, pedido, sizeof resposta, resposta))
        m_conexao.falhar(st);
    if (resposta[0] == isc_info_sql_stmt_type) {
        // The answer is a tag byte, a two-byte length and then the value of that length. The kind
        // decides in executar whether a cursor is opened.
        const short tam = static_cast<short>(isc_vax_integer(resposta + 1, 2));
        m_tipo = static_cast<int>(isc_vax_integer(resposta + 3, tam));
    }
    m_entrada.reset(novoSqlda(static_cast<int>(m_nomesParametros.size())));
    if (isc_dsql_describe_bind(st, &m_stmt, Dialeto, m_entrada.get()))
        m_conexao.falhar(st);
    if (m_entrada->sqld > m_entrada->sqln) {
        m_entrada.reset(novoSqlda(m_entrada->sqld));
        if (isc_dsql_describe_bind(st, &m_stmt, Dialeto, m_entrada.get()))
            m_conexao.falhar(st);
    }
    // Each ? has to come from a name. "A = ? AND B = :B" has two parameters on the server but one
    // name, and values could not be matched to positions.
    if (m_entrada->sqld != static_cast<short>(m_nomesParametros.size()))
        throw Erro(QStringLiteral("Parâmetros sem nome no comando SQL:\n%1").arg(sql.trimmed()));
    lerLimitesCaracteres(*m_entrada);
    indexarParametros();
    prepararSaida();
    liberar.pronto = true;
}

void Comando::lerLimitesCaracteres(const detalhe::Descricao &entrada)
{
    // The widths as declared: binding a value rewrites the descriptor with the value's own type.
    m_limiteCaracteres.assign(entrada.sqld, -1);
    for (int i = 0; i < entrada.sqld; ++i) {
        const XSQLVAR &v = entrada.sqlvar[i];
        // sqllen counts bytes, with four reserved per UTF-8 character: a VARCHAR(60) has 240 and
        // gives the limit 60.
        if ((tipoBase(v) == SQL_TEXT || tipoBase(v) == SQL_VARYING) && (v.sqlsubtype & 0xFF) == CharsetUtf8)
            m_limiteCaracteres[i] = v.sqllen / 4;
    }
}

// Returns the statement to the cache when possible and drops it otherwise. A changed generation
// means that the cache was released meanwhile, perhaps with its attachment, so the handle is not
// put back.
Comando::~Comando()
{
    if (!m_stmt)
        return;
    Status st;
    detalhe::Preparados *reuso = m_conexao.m_preparados.get();
    // Kept when its cursor closes cleanly (one left open by an ended transaction is gone already).
    if (reuso && reuso->reusos > 0 && !m_conexao.m_perdida && m_entradaDescrita && m_geracao == reuso->geracao
        && reuso->porSql.size() < PreparadosMaximo
        && !reuso->porSql.count(m_sql) && (!m_cursorAberto || !isc_dsql_free_statement(st, &m_stmt, DSQL_close))) {
        detalhe::Preparado &p = reuso->porSql[m_sql];
        p.stmt = m_stmt;
        p.tipo = m_tipo;
        p.saida = std::move(m_saida);
        p.entrada = std::move(m_entradaDescrita);
        p.nomes = std::move(m_nomesParametros);
        m_stmt = 0;
        return;
    }
    isc_dsql_free_statement(st, &m_stmt, DSQL_drop);
}

// Lays the output columns out in one buffer and points the descriptor into it. Positions are
// worked out first, because the pointers may be taken only once the buffer has its final size.
void Comando::prepararSaida()
{
    XSQLDA *d = m_saida.get();
    std::size_t tamanho = 0;
    std::vector<std::size_t> posicoes(d->sqld);
    for (int i = 0; i < d->sqld; ++i) {
        XSQLVAR &v = d->sqlvar[i];
        std::size_t t = static_cast<std::size_t>(v.sqllen);
        // A VARCHAR is stored with a two-byte length before its text, which sqllen does not count.
        if (tipoBase(v) == SQL_VARYING)
            t += 2;
        // Rounds up to a multiple of 8. A SMALLINT, a VARCHAR of 40 bytes and a BIGINT start at 0,
        // 8 and 56: the text ends at 50 and the next start is 56.
        tamanho = (tamanho + 7) & ~std::size_t(7);
        posicoes[i] = tamanho;
        tamanho += t;
    }
    // The extra 8 bytes keep the buffer from being empty for a statement without columns.
    m_bufferSaida.assign(tamanho + 8, 0);
    m_indSaida.assign(d->sqld, 0);
    m_indiceColunas.clear();
    for (int i = 0; i < d->sqld; ++i) {
        XSQLVAR &v = d->sqlvar[i];
        v.sqldata = m_bufferSaida.data() + posicoes[i];
        v.sqlind = &m_indSaida[i];
        const QString nome = QString::fromUtf8(v.aliasname, v.aliasname_length).toUpper();
        // With two columns of the same name the first one is found by name; the others are reached
        // by index.
        if (!m_indiceColunas.contains(nome))
            m_indiceColunas.insert(nome, i);
    }
}

// Gives repeated names one shared value. For the names ID, NOME, ID the positions map to 0, 1, 0
// and two values are stored, so setting ID once fills both marks.
void Comando::indexarParametros()
{
    m_indicePorNome.clear();
    m_valorDoParametro.resize(m_nomesParametros.size());
    for (std::size_t i = 0; i < m_nomesParametros.size(); ++i) {
        const auto it = m_indicePorNome.constFind(m_nomesParametros[i]);
        m_valorDoParametro[i] = it != m_indicePorNome.cend()
                                    ? *it
                                    : *m_indicePorNome.insert(m_nomesParametros[i], int(m_indicePorNome.size()));
    }
    // nullopt means "not set yet" and makes ligarParametros raise an error; a parameter set to
    // NULL holds an empty Valor instead.
    m_valores.assign(std::size_t(m_indicePorNome.size()), std::nullopt);
}

// Looks a name up once, so that a loop over many rows can set values by index. Case and a leading
// colon do not matter; an unknown name gives an index of -1, which the setters ignore.
Comando::Parametro Comando::parametro(const QString &nome) const
{
    QString chave = nome.toUpper();
    if (chave.startsWith(u':'))
        chave.remove(0, 1);
    return {m_indicePorNome.value(chave, -1)};
}

Comando &Comando::definirValor(const QString &nome, Valor valor)
{
    // A name the statement does not have is ignored, as the server would never ask for it.
    if (const Parametro p = parametro(nome); p.valido())
        m_valores[std::size_t(p.indice)] = std::move(valor);
    return *this;
}

Comando::Valor Comando::valorDe(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    // Decimal is not a built-in Qt type, so it has no constant for the switch and is tested before
    // it.
    if (valor.metaType() == QMetaType::fromType<Decimal>())
        return valor.value<Decimal>();
    switch (valor.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
        return static_cast<std::int64_t>(valor.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return valor.toDouble();
    case QMetaType::QDate:
        return valor.toDate();
    case QMetaType::QTime:
        return valor.toTime();
    case QMetaType::QDateTime:
        return valor.toDateTime();
    case QMetaType::QByteArray:
        return valor.toByteArray();
    // Types not listed, such as bool or unsigned 64-bit integers, travel as their text, and the
    // server converts it to the column's type.
    default:
        return valor.toString();
    }
}

Comando &Comando::definir(const QString &nome, const QVariant &valor) { return definirValor(nome, valorDe(valor)); }

Comando &Comando::definir(Parametro p, const QVariant &valor)
{
    if (p.valido())
        m_valores[std::size_t(p.indice)] = valorDe(valor);
    return *this;
}

Comando &Comando::definirNulo(Parametro p)
{
    // Fills the optional with an empty Valor, which is bound as NULL. Resetting the optional would
    // mean "no value given".
    if (p.valido())
        m_valores[std::size_t(p.indice)].emplace();
    return *this;
}

bool Comando::temParametro(const QString &nome) const
{
    const QString chave = nome.toUpper();
    return std::find(m_nomesParametros.begin(), m_nomesParametros.end(), chave) != m_nomesParametros.end();
}

// Writes the values into buffers and describes each one by the value's own type, leaving the
// conversion to the column's type to the server. It runs before each execution, so values set
// earlier stay in force until replaced.
void Comando::ligarParametros()
{
    XSQLDA *d = m_entrada.get();
    // Every buffer is sized and written whole below: kept from one execution to the next, a statement
    // run for many rows does not allocate them again.
    m_bufferEntrada.resize(static_cast<std::size_t>(d->sqld));
    m_indEntrada.assign(d->sqld, 0);
    for (int i = 0; i < d->sqld; ++i) {
        XSQLVAR &v = d->sqlvar[i];
        const QString &nome = m_nomesParametros[i];
        const std::optional<Valor> &definido = m_valores[std::size_t(m_valorDoParametro[i])];
        if (!definido)
            throw Erro(QStringLiteral("Parâmetro sem valor: %1").arg(nome));
        std::vector<char> &buf = m_bufferEntrada[i];
        short &ind = m_indEntrada[i];
        v.sqlind = &ind;
        // Read before the value's type is written over it. For a blob the branch below writes
        // SQL_BLOB back, so the next execution recognises it again.
        const int declarado = tipoBase(v);
        const Valor &valor = *definido;

        auto comoBytes = [&](const QByteArray &bytes, short charset) {
            if (declarado == SQL_BLOB) {
                buf.resize(sizeof(ISC_QUAD));
                // A blob parameter carries just an identifier. The content is sent to the server
                // first, within the same transaction.
                gravarBlob(bytes, buf.data());
                v.sqltype = SQL_BLOB | 1;
                v.sqllen = sizeof(ISC_QUAD);
                return;
            }
            // The length travels in 16 bits: a longer text would be cut or crash the client library.
            if (bytes.size() > TextoMaximo)
                throw ErroTextoLongo(QStringLiteral("O texto do parâmetro %1 tem %2 bytes; o limite é de %3 bytes.")
                                         .arg(nome)
                                         .arg(bytes.size())
                                         .arg(TextoMaximo));
            buf.resize(2 + static_cast<std::size_t>(bytes.size()));
            const short tam = static_cast<short>(bytes.size());
            std::memcpy(buf.data(), &tam, 2);
            std::memcpy(buf.data() + 2, bytes.constData(), static_cast<std::size_t>(bytes.size()));
            // The low bit marks the value as nullable, which makes the library look at the
            // indicator. The binders below do the same.
            v.sqltype = SQL_VARYING | 1;
            v.sqlsubtype = charset;
            v.sqllen = tam;
            v.sqlscale = 0;
        };
        auto comoInteiro = [&](std::int64_t n, short escala) {
            buf.resize(8);
            std::memcpy(buf.data(), &n, 8);
            v.sqltype = SQL_INT64 | 1;
            v.sqllen = 8;
            // The scale is a power of ten: the integer 12345 with scale -2 is read as 123.45, so a
            // Decimal goes over without rounding through a double.
            v.sqlscale = escala;
            v.sqlsubtype = 0;
        };
        auto comoFixo = [&](int tipo, const void *dados, std::size_t tam) {
            buf.resize(tam);
            std::memcpy(buf.data(), dados, tam);
            v.sqltype = static_cast<short>(tipo | 1);
            v.sqllen = static_cast<short>(tam);
            v.sqlscale = 0;
            v.sqlsubtype = 0;
        };

        ind = 0;
        if (std::holds_alternative<std::monostate>(valor)) {
            ind = -1;
            // The content is ignored when the indicator is -1, yet the buffer still covers the
            // declared length.
            buf.assign(static_cast<std::size_t>(v.sqllen) + 8, 0);
            v.sqltype = static_cast<short>(declarado | 1);
        } else if (auto s = std::get_if<QString>(&valor)) {
            // The server would count a UTF8 text's length in its own units; the user counts
            // characters (blanks at the end are cut, as the server cuts them).
            if (const int limite = m_limiteCaracteres[i]; limite >= 0 && s->size() > limite) {
                qsizetype fim = s->size();
                while (fim > 0 && s->at(fim - 1) == u' ')
                    --fim;
                // Counts code points. Two letters and one emoji are four UTF-16 units but three
                // characters, so they fit a limit of 3.
                const qsizetype caracteres = QStringView(*s).left(fim).toUcs4().size();
                if (caracteres > limite)
                    throw ErroTextoLongo(
                        QStringLiteral("Texto maior do que o campo do banco de dados permite (limite %1, informado %2).")
                            .arg(limite)
                            .arg(caracteres));
            }
            comoBytes(s->toUtf8(), CharsetUtf8);
        } else if (auto b = std::get_if<QByteArray>(&valor)) {
            // For a text column the bytes keep the column's own character set, so they are not
            // converted; elsewhere they go as raw octets.
            comoBytes(*b, (declarado == SQL_TEXT || declarado == SQL_VARYING) ? v.sqlsubtype : CharsetOctets);
        } else if (auto n = std::get_if<std::int64_t>(&valor)) {
            comoInteiro(*n, 0);
        } else if (auto dec = std::get_if<Decimal>(&valor)) {
            comoInteiro(dec->bruto(), -Decimal::Casas);
        } else if (auto r = std::get_if<double>(&valor)) {
            comoFixo(SQL_DOUBLE, r, sizeof(double));
        } else if (auto dt = std::get_if<QDate>(&valor)) {
            if (!dt->isValid()) {
                // An invalid date is bound as NULL, and so are an invalid time and an invalid
                // timestamp below.
                ind = -1;
                comoFixo(SQL_TYPE_DATE, "\0\0\0\0", 4);
            } else {
                const ISC_DATE x = static_cast<ISC_DATE>(dt->toJulianDay() - DiaJulianoBase);
                comoFixo(SQL_TYPE_DATE, &x, sizeof x);
            }
        } else if (auto h = std::get_if<QTime>(&valor)) {
            // ISC_TIME counts tenths of a millisecond: 01:00:00 is 3600000 ms and is sent as
            // 36000000.
            const ISC_TIME x = h->isValid() ? static_cast<ISC_TIME>(h->msecsSinceStartOfDay()) * 10 : 0;
            comoFixo(SQL_TYPE_TIME, &x, sizeof x);
            if (!h->isValid())
                ind = -1;
        } else if (auto dh = std::get_if<QDateTime>(&valor)) {
            ISC_TIMESTAMP x{};
            if (dh->isValid()) {
                x.timestamp_date = static_cast<ISC_DATE>(dh->date().toJulianDay() - DiaJulianoBase);
                x.timestamp_time = static_cast<ISC_TIME>(dh->time().msecsSinceStartOfDay()) * 10;
            } else {
                ind = -1;
            }
            comoFixo(SQL_TIMESTAMP, &x, sizeof x);
        }
        // Taken after the branches, since resizing the buffer may have moved it.
        v.sqldata = buf.data();
    }
}

// Runs the statement with the current values in one of three ways: a select opens a cursor for
// proximo, a statement that returns one row fills the output buffer at once, and the rest return
// no row.
void Comando::executar()
{
    // A statement cannot be executed again while its cursor is open, so rows of the former run not
    // yet read are given up.
    fecharCursor();
    m_temLinha = false;
    m_linhaUnicaPendente = false;
    ligarParametros();
    Status st;
    XSQLDA *entrada = m_entrada->sqld > 0 ? m_entrada.get() : nullptr;
    if (m_tipo == isc_info_sql_stmt_select || m_tipo == isc_info_sql_stmt_select_for_upd) {
        if (isc_dsql_execute2(st, m_transacao.handle(), &m_stmt, Dialeto, entrada, nullptr))
            m_conexao.falhar(st);
        m_cursorAberto = true;
    } else if (m_saida->sqld > 0) {
        // The single row, as from INSERT ... RETURNING or EXECUTE PROCEDURE, arrives with this
        // call. There is no cursor to fetch from.
        if (isc_dsql_execute2(st, m_transacao.handle(), &m_stmt, Dialeto, entrada, m_saida.get()))
            m_conexao.falhar(st);
        m_linhaUnicaPendente = true;
    } else {
        if (isc_dsql_execute(st, m_transacao.handle(), &m_stmt, Dialeto, entrada))
            m_conexao.falhar(st);
    }
}

// Moves to the next row and says whether there is one. The row is written over the former one in
// the same buffer, so Campos and views taken earlier now show the new data.
bool Comando::proximo()
{
    if (m_linhaUnicaPendente) {
        // The row is already in the buffer and is delivered once. The next call finds no open
        // cursor and returns false.
        m_linhaUnicaPendente = false;
        m_temLinha = true;
        return true;
    }
    if (!m_cursorAberto) {
        m_temLinha = false;
        return false;
    }
    Status st;
    const ISC_STATUS r = isc_dsql_fetch(st, &m_stmt, Dialeto, m_saida.get());
    // The library returns 100 at the end of the rows. Closing here leaves the statement ready for
    // another run or for the cache.
    if (r == 100) {
        fecharCursor();
        m_temLinha = false;
        return false;
    }
    if (r)
        m_conexao.falhar(st);
    m_temLinha = true;
    return true;
}

// Closes the cursor but leaves the statement prepared. A failure is ignored, since the end of the
// transaction may have closed it already.
void Comando::fecharCursor()
{
    if (!m_cursorAberto)
        return;
    m_cursorAberto = false;
    Status st;
    isc_dsql_free_statement(st, &m_stmt, DSQL_close);
}

int Comando::colunas() const { return m_saida->sqld; }

QString Comando::nomeColuna(int indice) const
{
    const XSQLVAR &v = varDe(*m_saida, indice);
    return QString::fromUtf8(v.aliasname, v.aliasname_length).toUpper();
}

// Returns -1 for an unknown name, while campo raises an error for it.
int Comando::indice(const QString &nomeColuna) const { return m_indiceColunas.value(nomeColuna.toUpper(), -1); }

// Number of decimal places: the server states it as a negative power of ten, so a NUMERIC(15,2)
// with scale -2 gives 2.
int Comando::escala(int indice) const
{
    const XSQLVAR &v = varDe(*m_saida, indice);
    switch (tipoBase(v)) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return -v.sqlscale;
    default:
        return 0;
    }
}

Campo Comando::campo(const QString &nomeColuna)
{
    const int i = indice(nomeColuna);
    if (i < 0)
        throw Erro(QStringLiteral("Campo não encontrado: %1").arg(nomeColuna));
    return Campo(*this, i);
}

// Asks the server for the record counts of the last execution and adds up the inserts, updates and
// deletes. A MERGE that inserted 2 rows and updated 3 gives 5.
int Comando::linhasAfetadas()
{
    const char pedido[] = {isc_info_sql_records};
    char resposta[64] = {};
    Status st;
    if (isc_dsql_sql_info(st, &m_stmt, sizeof pedido, pedido, sizeof resposta, resposta))
        m_conexao.falhar(st);
    if (resposta[0] != isc_info_sql_records)
        return 0;
    int total = 0;
    // Skips the outer tag and its two-byte length. The counts follow, each with a tag, a two-byte
    // length and a value, until isc_info_end.
    const char *p = resposta + 3;
    while (p < resposta + sizeof resposta && *p != isc_info_end) {
        const char item = *p++;
        const short tam = static_cast<short>(isc_vax_integer(p, 2));
        p += 2;
        const int valor = static_cast<int>(isc_vax_integer(p, tam));
        p += tam;
        // Rows merely read come as a count of their own and are left out.
        if (item == isc_info_req_insert_count || item == isc_info_req_update_count
            || item == isc_info_req_delete_count)
            total += valor;
    }
    return total;
}

// Reads a whole blob into memory. The row holds just its identifier, so the transaction has to be
// still running.
QByteArray Comando::lerBlob(const char *idBlob) const
{
    ISC_QUAD id;
    std::memcpy(&id, idBlob, sizeof id);
    isc_blob_handle blob = 0;
    Status st;
    if (isc_open_blob2(st, m_transacao.conexao().handle(), m_transacao.handle(), &blob, &id, 0, nullptr))
        m_conexao.falhar(st);
    QByteArray dados;
    char pedaco[32768];
    for (;;) {
        unsigned short lidos = 0;
        const ISC_STATUS r = isc_get_segment(st, &blob, &lidos, sizeof pedaco, pedaco);
        // isc_segment means that the segment is longer than the buffer. The part received is
        // valid, and the next call brings the rest.
        if (r == 0 || r == isc_segment) {
            dados.append(pedaco, lidos);
            continue;
        }
        if (r == isc_segstr_eof)
            break;
        // The blob is closed with a second status, so that the reason for the failure in st
        // survives for falhar.
        Status st2;
        isc_close_blob(st2, &blob);
        m_conexao.falhar(st);
    }
    isc_close_blob(st, &blob);
    return dados;
}

// Creates a blob, sends the content and writes its identifier to idBlob once the close has
// succeeded. Empty data sends no segment and still creates an empty blob, which is not the same as
// NULL.
void Comando::gravarBlob(const QByteArray &dados, char *idBlob)
{
    ISC_QUAD id{};
    isc_blob_handle blob = 0;
    Status st;
    if (isc_create_blob2(st, m_transacao.conexao().handle(), m_transacao.handle(), &blob, &id, 0, nullptr))
        m_conexao.falhar(st);
    // A segment's length travels in 16 bits, so the content goes in pieces: 70000 bytes go as
    // 32000, 32000 and 6000.
    constexpr qsizetype Pedaco = 32000;
    for (qsizetype i = 0; i < dados.size(); i += Pedaco) {
        const qsizetype n = std::min(Pedaco, dados.size() - i);
        if (isc_put_segment(st, &blob, static_cast<unsigned short>(n), dados.constData() + i)) {
            Status st2;
            isc_cancel_blob(st2, &blob);
            m_conexao.falhar(st);
        }
    }
    if (isc_close_blob(st, &blob))
        m_conexao.falhar(st);
    std::memcpy(idBlob, &id, sizeof id);
}

// ---------------------------------------------------------------------------------------------
// Campo

namespace {

// Reads the stored integer without applying the scale: 12.34 in a NUMERIC(9,2) gives 1234. The
// default reads eight bytes, so callers check for an integer type first.
std::int64_t inteiroBruto(const XSQLVAR &v)
{
    switch (tipoBase(v)) {
    case SQL_SHORT: {
        std::int16_t x;
        std::memcpy(&x, v.sqldata, 2);
        return x;
    }
    case SQL_LONG: {
        std::int32_t x;
        std::memcpy(&x, v.sqldata, 4);
        return x;
    }
    default: {
        std::int64_t x;
        std::memcpy(&x, v.sqldata, 8);
        return x;
    }
    }
}

// Where a text value lies in the fetch buffer: VARCHAR as stored, CHAR without its padding (octets
// keep theirs).
struct Trecho {
    const char *dados;
    qsizetype tamanho;
};

// Finds the text without copying it, so the result is good until the buffer is overwritten or
// freed.
Trecho trechoTexto(const XSQLVAR &v)
{
    if (tipoBase(v) == SQL_VARYING) {
        std::uint16_t tam;
        std::memcpy(&tam, v.sqldata, 2);
        return {v.sqldata + 2, tam};
    }
    qsizetype fim = v.sqllen;
    // A CHAR comes filled with blanks to its full width: "ab" in a five-byte column has tamanho 2,
    // and a value of blanks alone has 0. In octets a blank byte is data and stays.
    if (v.sqlsubtype != CharsetOctets)
        while (fim > 0 && v.sqldata[fim - 1] == ' ')
            --fim;
    return {v.sqldata, fim};
}

QDate dataIsc(ISC_DATE d) { return QDate::fromJulianDay(static_cast<qint64>(d) + DiaJulianoBase); }
// The opposite of the conversion in ligarParametros; the last digit, below one millisecond, is
// dropped.
QTime horaIsc(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10)); }

// A Campo's column: the XSQLVAR behind the header's untyped pointer.
const XSQLVAR &comoVar(const void *var) { return *static_cast<const XSQLVAR *>(var); }

} // namespace

Campo::Campo(Comando &comando, int indice) : Campo(&comando, &varDe(*comando.m_saida, indice), indice) {}

// Holds pointers to the column and its indicator and copies nothing. A column declared NOT NULL
// gets no indicator pointer. The Comando is null for cells of LinhasGuardadas, which have no
// statement behind them.
Campo::Campo(Comando *comando, const void *var, int indice)
    : m_comando(comando), m_var(var), m_nulo((comoVar(var).sqltype & 1) ? comoVar(var).sqlind : nullptr),
      m_indice(indice)
{
}

QString Campo::texto() const { return nulo() ? QString() : textoNaoNulo(); }

// Text in the form shown to users, for a column known not to be NULL: the NaoNulo methods do not
// check, which is left to the public ones that call them.
QString Campo::textoNaoNulo() const
{
    const XSQLVAR &v = comoVar(m_var);
    switch (tipoBase(v)) {
    case SQL_TEXT:
    case SQL_VARYING: {
        const Trecho t = trechoTexto(v);
        return QString::fromUtf8(t.dados, t.tamanho);
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // A scaled column goes through Decimal and shows as many places as the column declares.
        if (v.sqlscale < 0)
            return decimalNaoNulo().texto(-v.sqlscale);
        return QString::number(inteiroBruto(v));
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return QString::number(realNaoNulo());
    case SQL_TYPE_DATE:
        return dataNaoNula().toString(QStringLiteral("dd/MM/yyyy"));
    case SQL_TYPE_TIME:
        return horaNaoNula().toString(QStringLiteral("hh:mm:ss"));
    case SQL_TIMESTAMP:
        return dataHora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case SQL_BLOB:
        return QString::fromUtf8(bytes());
    case SQL_BOOLEAN:
        return *v.sqldata ? QStringLiteral("S") : QStringLiteral("N");
    default:
        return {};
    }
}

// NULL reads as 0. Text has to be a whole number: "12.5" and an empty text raise an error that
// names the column.
std::int64_t Campo::inteiro() const
{
    if (nulo())
        return 0;
    const XSQLVAR &v = comoVar(m_var);
    switch (tipoBase(v)) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // Integer division cuts towards zero: 1.99 is stored as 199 with scale -2 and gives 1, and
        // -1.99 gives -1.
        return inteiroBruto(v) / potenciaDe10(-v.sqlscale);
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return static_cast<std::int64_t>(realNaoNulo());
    default: {
        const QString s = textoNaoNulo();
        bool ok = false;
        const std::int64_t n = s.trimmed().toLongLong(&ok);
        if (!ok)
            throw Erro(QStringLiteral("'%1' não é um valor inteiro válido (%2)").arg(s, m_comando ? m_comando->nomeColuna(m_indice) : QString()));
        return n;
    }
    }
}

Decimal Campo::decimal() const { return nulo() ? Decimal() : decimalNaoNulo(); }

Decimal Campo::decimalNaoNulo() const
{
    const XSQLVAR &v = comoVar(m_var);
    switch (tipoBase(v)) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // Built from the stored integer and its number of places, without passing through a
        // double.
        return Decimal::deEscalado(inteiroBruto(v), -v.sqlscale);
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return Decimal::deDouble(realNaoNulo());
    default: {
        const QString s = textoNaoNulo();
        const auto d = Decimal::deTexto(s);
        if (!d)
            throw Erro(QStringLiteral("'%1' não é um valor numérico válido (%2)").arg(s, m_comando ? m_comando->nomeColuna(m_indice) : QString()));
        return *d;
    }
    }
}

double Campo::real() const { return nulo() ? 0.0 : realNaoNulo(); }

double Campo::realNaoNulo() const
{
    const XSQLVAR &v = comoVar(m_var);
    switch (tipoBase(v)) {
    case SQL_FLOAT: {
        float f;
        std::memcpy(&f, v.sqldata, 4);
        return f;
    }
    case SQL_DOUBLE: {
        double d;
        std::memcpy(&d, v.sqldata, 8);
        return d;
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // 1234 with scale -2 becomes 1234 / 100 = 12.34.
        return static_cast<double>(inteiroBruto(v)) / static_cast<double>(potenciaDe10(-v.sqlscale));
    default:
        return textoNaoNulo().toDouble();
    }
}

QDate Campo::data() const { return nulo() ? QDate() : dataNaoNula(); }

QDate Campo::dataNaoNula() const
{
    const XSQLVAR &v = comoVar(m_var);
    switch (tipoBase(v)) {
    case SQL_TYPE_DATE: {
        ISC_DATE d;
        std::memcpy(&d, v.sqldata, sizeof d);
        return dataIsc(d);
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP t;
        std::memcpy(&t, v.sqldata, sizeof t);
        return dataIsc(t.timestamp_date);
    }
    default: {
        const QString s = textoNaoNulo().trimmed();
        // Text is tried first as the user writes dates and then in ISO form: "2024-03-05" fails
        // the first pattern and passes the second. A text that fits neither gives an invalid
        // QDate, not an error.
        QDate d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? d : QDate::fromString(s, Qt::ISODate);
    }
    }
}

QTime Campo::hora() const { return nulo() ? QTime() : horaNaoNula(); }

QTime Campo::horaNaoNula() const
{
    const XSQLVAR &v = comoVar(m_var);
    switch (tipoBase(v)) {
    case SQL_TYPE_TIME: {
        ISC_TIME t;
        std::memcpy(&t, v.sqldata, sizeof t);
        return horaIsc(t);
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP t;
        std::memcpy(&t, v.sqldata, sizeof t);
        return horaIsc(t.timestamp_time);
    }
    default:
        return QTime::fromString(textoNaoNulo().trimmed(), QStringLiteral("hh:mm:ss"));
    }
}

// A DATE column gives midnight of that day. Other types are read from their text, which has to
// hold both date and time; otherwise the result is invalid.
QDateTime Campo::dataHora() const
{
    if (nulo())
        return {};
    const XSQLVAR &v = comoVar(m_var);
    if (tipoBase(v) == SQL_TIMESTAMP) {
        ISC_TIMESTAMP t;
        std::memcpy(&t, v.sqldata, sizeof t);
        return QDateTime(dataIsc(t.timestamp_date), horaIsc(t.timestamp_time));
    }
    if (tipoBase(v) == SQL_TYPE_DATE)
        return QDateTime(dataNaoNula(), QTime(0, 0));
    return QDateTime::fromString(textoNaoNulo().trimmed(), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

// Tells that a text column was declared without a character set. texto() decodes as UTF-8
// regardless, so a caller that knows the real encoding can take bytes() or vista() instead.
bool Campo::semConjuntoCaracteres() const
{
    const XSQLVAR &v = comoVar(m_var);
    const int tipo = tipoBase(v);
    return (tipo == SQL_TEXT || tipo == SQL_VARYING) && (v.sqlsubtype & 0xFF) == CharsetNone;
}

// A blob is fetched from the server at this call. Without a Comando there is no transaction to
// read it through, so the result is empty.
QByteArray Campo::bytes() const
{
    if (nulo())
        return {};
    const XSQLVAR &v = comoVar(m_var);
    switch (tipoBase(v)) {
    case SQL_BLOB:
        if (!m_comando)
            return {};
        return m_comando->lerBlob(v.sqldata);
    case SQL_TEXT:
    case SQL_VARYING: {
        const Trecho t = trechoTexto(v);
        return QByteArray(t.dados, t.tamanho);
    }
    default:
        return textoNaoNulo().toUtf8();
    }
}

// Gives the text without a copy, which saves an allocation per cell. The view points into the row
// buffer and dies with it; NULL and columns that are not text give an empty view.
QByteArrayView Campo::vista() const
{
    if (nulo())
        return {};
    const XSQLVAR &v = comoVar(m_var);
    if (tipoBase(v) != SQL_TEXT && tipoBase(v) != SQL_VARYING)
        return {};
    const Trecho t = trechoTexto(v);
    return QByteArrayView(t.dados, t.tamanho);
}

QVariant Campo::variante() const
{
    if (nulo())
        return {};
    const XSQLVAR &v = comoVar(m_var);
    switch (tipoBase(v)) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (v.sqlscale < 0)
            return QVariant::fromValue(decimalNaoNulo());
        return QVariant::fromValue<qlonglong>(inteiroBruto(v));
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return realNaoNulo();
    case SQL_TYPE_DATE:
        return dataNaoNula();
    case SQL_TYPE_TIME:
        return horaNaoNula();
    case SQL_TIMESTAMP:
        return dataHora();
    case SQL_BLOB:
        // Subtype 1 is a text blob and comes as a QString; other subtypes come as raw bytes.
        return v.sqlsubtype == 1 ? QVariant(textoNaoNulo()) : QVariant(bytes());
    case SQL_BOOLEAN:
        return bool(*v.sqldata);
    default:
        return textoNaoNulo();
    }
}

// Sets the row layout from the Comando's output buffer and throws away rows kept before. It has to
// run before guardar, with the same Comando, because the copies there rely on these sizes.
void LinhasGuardadas::comecar(const Comando &comando)
{
    limpar();
    const detalhe::Descricao *d = comando.m_saida.get();
    const int n = d ? d->sqld : 0;
    // The copied descriptor gives types and scales. Its data pointers still aim at the Comando's
    // buffer, and descreverCelula replaces them in its working copy before a cell is read.
    m_colunas.reset(d ? copiaSqlda(d) : nullptr);
    m_posicoes.assign(static_cast<std::size_t>(n), 0);
    m_indiceBlob.assign(static_cast<std::size_t>(n), -1);
    m_blobsLinha = 0;
    for (int i = 0; i < n; ++i) {
        m_posicoes[static_cast<std::size_t>(i)] = static_cast<std::size_t>(d->sqlvar[i].sqldata - comando.m_bufferSaida.data());
        // Numbers the blob columns among themselves: integer, blob, text, blob gives -1, 0, -1, 1,
        // with two blobs per row.
        if (tipoBase(d->sqlvar[i]) == SQL_BLOB)
            m_indiceBlob[static_cast<std::size_t>(i)] = static_cast<int>(m_blobsLinha++);
    }
    m_dadosLinha = (comando.m_bufferSaida.size() + 7) & ~std::size_t(7);
    // A stored row is the fetch buffer followed by the NULL indicators, both rounded up to 8
    // bytes. With a buffer of 72 bytes and three columns the step is 72 + 6, rounded to 80.
    m_passo = (m_dadosLinha + sizeof(short) * static_cast<std::size_t>(n) + 7) & ~std::size_t(7);
    // Blocks hold about 32 KB, here 32768 / 80 = 409 rows. A row wider than that gets a block to
    // itself.
    m_linhasBloco = std::max<std::size_t>(1, 32768 / m_passo);
}

// Copies the Comando's current row. Whole buffers are copied, with no conversion per column;
// values are decoded later, when a cell is asked for.
void LinhasGuardadas::guardar(Comando &comando)
{
    const std::size_t noBloco = m_linhas % m_linhasBloco;
    // A new block is added when the last one is full. Existing blocks do not move, so views into
    // earlier rows stay good while rows are added.
    if (noBloco == 0)
        m_blocos.push_back(std::make_unique_for_overwrite<char[]>(m_passo * m_linhasBloco));
    char *linha = m_blocos.back().get() + noBloco * m_passo;
    std::memcpy(linha, comando.m_bufferSaida.data(), comando.m_bufferSaida.size());
    std::memcpy(linha + m_dadosLinha, comando.m_indSaida.data(), sizeof(short) * comando.m_indSaida.size());
    for (std::size_t i = 0; i < m_indiceBlob.size(); ++i)
        if (m_indiceBlob[i] >= 0)
            m_blobs.push_back(comando.campo(static_cast<int>(i)).variante());
    ++m_linhas;
}

void LinhasGuardadas::limpar()
{
    m_blocos.clear();
    m_blobs.clear();
    m_linhas = 0;
}

QVariant LinhasGuardadas::variante(std::size_t linha, int coluna) const
{
    const auto c = static_cast<std::size_t>(coluna);
    // A negative column becomes a huge number in the cast and is turned away by the same test.
    if (linha >= m_linhas || c >= m_posicoes.size())
        return {};
    // Blobs lie row after row: with two per row, the second one of row 3 is at 3 * 2 + 1 = 7.
    if (m_indiceBlob[c] >= 0)
        return m_blobs[linha * m_blobsLinha + static_cast<std::size_t>(m_indiceBlob[c])];
    XSQLVAR v;
    descreverCelula(linha, c, &v);
    // The Campo looks at the local v and lives just for this expression.
    return Campo(nullptr, &v, -1).variante();
}

QByteArrayView LinhasGuardadas::vista(std::size_t linha, int coluna) const
{
    const auto c = static_cast<std::size_t>(coluna);
    if (linha >= m_linhas || c >= m_posicoes.size() || m_indiceBlob[c] >= 0)
        return {};
    XSQLVAR v;
    descreverCelula(linha, c, &v);
    // The view points into the block, not into v, so it outlives this call and lasts until limpar,
    // comecar or the end of this object.
    return Campo(nullptr, &v, -1).vista();
}

// Fills var, an XSQLVAR, so that a Campo can read a stored cell as if it had just been fetched.
// The caller has already checked that the row and the column exist.
void LinhasGuardadas::descreverCelula(std::size_t linha, std::size_t coluna, void *var) const
{
    // With 409 rows per block, row 1000 is in block 2, at position 1000 - 818 = 182.
    char *base = m_blocos[linha / m_linhasBloco].get() + (linha % m_linhasBloco) * m_passo;
    XSQLVAR &v = *static_cast<XSQLVAR *>(var);
    v = m_colunas->sqlvar[coluna];
    v.sqldata = base + m_posicoes[coluna];
    v.sqlind = reinterpret_cast<short *>(base + m_dadosLinha) + coluna;
}

// Reads the rows on a second thread while the calling thread handles them in batches. escolher
// runs on the reading thread and porLote on the caller's; until this returns, porLote must leave
// the Comando and its connection alone. escolher may be empty, and then all rows are kept.
void lerEmParalelo(Comando &comando, const std::function<void(const LoteLido &)> &porLote,
                   const std::function<std::optional<QVariant>(Comando &)> &escolher)
{
    // The queue is bounded so that a slow porLote does not let the whole result pile up in memory:
    // at most 8 * 512 = 4096 rows wait in it.
    constexpr std::size_t LinhasPorLote = 512, LotesNaFila = 8;
    std::mutex trava;
    std::condition_variable mudou;
    std::deque<std::unique_ptr<LoteLido>> fila;
    bool fim = false, parar = false;
    std::exception_ptr erro;
    std::thread leitor([&] {
        try {
            bool mais = true;
            while (mais) {
                auto lote = std::make_unique<LoteLido>();
                lote->linhas.comecar(comando);
                // The size is tested first, so a full batch does not fetch a row it has no room
                // for. The last batch may be empty: with exactly 512 rows a second batch without
                // rows follows, and a query without rows gives one empty batch.
                while (lote->linhas.tamanho() < LinhasPorLote && (mais = comando.proximo())) {
                    if (escolher) {
                        std::optional<QVariant> escolha = escolher(comando);
                        if (!escolha)
                            continue;
                        // Pushed together with the row, so that escolhas[k] belongs to row k of
                        // the batch; rows that escolher turns down leave no trace in either.
                        lote->escolhas.push_back(std::move(*escolha));
                    }
                    lote->linhas.guardar(comando);
                }
                std::unique_lock l(trava);
                // The batch was built without the lock, which is taken just to hand it over. parar
                // is part of the condition because a consumer that failed no longer takes batches,
                // and a full queue would block this thread for good.
                mudou.wait(l, [&] { return fila.size() < LotesNaFila || parar; });
                if (parar)
                    return;
                fila.push_back(std::move(lote));
                mudou.notify_all();
            }
        } catch (...) {
            const std::lock_guard l(trava);
            // An exception may not leave a thread, as that would end the program. It is stored and
            // raised again on the calling thread.
            erro = std::current_exception();
        }
        const std::lock_guard l(trava);
        // Set after a failure too; otherwise the consumer would wait for a batch that does not
        // come.
        fim = true;
        mudou.notify_all();
    });
    try {
        for (;;) {
            std::unique_ptr<LoteLido> lote;
            {
                std::unique_lock l(trava);
                mudou.wait(l, [&] { return !fila.empty() || fim; });
                // An empty queue here means that the reader has ended. Batches read before a
                // failure are therefore still delivered before the error is raised.
                if (fila.empty())
                    break;
                lote = std::move(fila.front());
                fila.pop_front();
                mudou.notify_all();
            }
            // Called with the lock released, so reading goes on meanwhile.
            porLote(*lote);
        }
    } catch (...) {
        // The reader stops before the error goes up.
        {
            const std::lock_guard l(trava);
            parar = true;
            mudou.notify_all();
        }
        // The thread uses this function's local variables, and destroying a std::thread that was
        // not joined ends the program.
        leitor.join();
        throw;
    }
    leitor.join();
    // Read without the lock, since the reader has finished by now.
    if (erro)
        std::rethrow_exception(erro);
}

} // namespace fb
