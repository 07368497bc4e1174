/*
 * Builds a MIME message, sends it with libcurl over SMTP and turns a failure into an exception
 * that names the protocol step. While the transfer runs, libcurl's debug callback feeds each
 * command and reply line to a Conversa, which tracks the current step, the first refusal and
 * whether the message was accepted. After the transfer, enviar uses that record to choose between
 * the server's own words and a text for libcurl's error. Attachments and port are checked before
 * any connection is opened. The certificate authority path is the one setting shared by all sends.
 */
#include "platform/Email.h"

#include "platform/Ambiente.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <curl/curl.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace email {

namespace {

// Process-wide and read at each send, so a change takes effect from the next message. Empty leaves
// libcurl's default authorities in place.
QString g_autoridades;

void iniciarCurl()
{
    // Global initialisation must happen once per process; call_once also makes a concurrent first
    // send wait until it has finished.
    static std::once_flag uma;
    std::call_once(uma, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One row per pair of subject and detail, the second and third numbers of an enhanced status code.
// The first number, the class, is handled apart because the same pair can be temporary or
// permanent.
struct Detalhe {
    int assunto, detalhe;
    const char *texto;
};

// RFC 3463 (and 4954 for authentication), in the shop's language.
constexpr Detalhe kDetalhes[] = {
    {0, 0, "Outra situação ou situação indefinida"},
    {1, 0, "Outra situação de endereço"},
    {1, 1, "Caixa postal de destino inexistente"},
    {1, 2, "Sistema de destino inexistente"},
    {1, 3, "Endereço de destino mal formado"},
    {1, 4, "Endereço de destino ambíguo"},
    {1, 5, "Endereço de destino válido"},
    {1, 6, "Caixa postal de destino mudou, sem endereço para reenvio"},
    {1, 7, "Endereço do remetente mal formado"},
    {1, 8, "Sistema do remetente inválido"},
    {2, 0, "Outra situação de caixa postal"},
    {2, 1, "Caixa postal desativada, não aceita mensagens"},
    {2, 2, "Caixa postal cheia"},
    {2, 3, "Mensagem maior que o limite administrativo"},
    {2, 4, "Problema na expansão da lista de correio"},
    {3, 0, "Outra situação do sistema de correio"},
    {3, 1, "Sistema de correio cheio"},
    {3, 2, "Sistema não aceita mensagens da rede"},
    {3, 3, "Sistema não oferece o recurso pedido"},
    {3, 4, "Mensagem grande demais para o sistema"},
    {3, 5, "Sistema configurado incorretamente"},
    {4, 0, "Outra situação de rede ou roteamento"},
    {4, 1, "Sem resposta do servidor"},
    {4, 2, "Conexão ruim"},
    {4, 3, "Falha no servidor de diretório"},
    {4, 4, "Impossível rotear"},
    {4, 5, "Sistema de correio congestionado"},
    {4, 6, "Laço de roteamento detectado"},
    {4, 7, "Prazo de entrega expirado"},
    {5, 0, "Outra situação de protocolo"},
    {5, 1, "Comando inválido"},
    {5, 2, "Erro de sintaxe"},
    {5, 3, "Destinatários demais"},
    {5, 4, "Argumentos de comando inválidos"},
    {5, 5, "Versão de protocolo errada"},
    {6, 0, "Outro erro de conteúdo"},
    {6, 1, "Tipo de conteúdo não aceito"},
    {6, 2, "Conversão necessária e proibida"},
    {6, 3, "Conversão necessária e não suportada"},
    {6, 4, "Conversão feita com perda"},
    {6, 5, "Conversão falhou"},
    {7, 0, "Outra situação de segurança"},
    {7, 1, "Entrega não autorizada, mensagem recusada"},
    {7, 2, "Expansão de lista de correio proibida"},
    {7, 3, "Conversão de segurança necessária e impossível"},
    {7, 4, "Recursos de segurança não suportados"},
    {7, 5, "Falha criptográfica"},
    {7, 6, "Algoritmo criptográfico não suportado"},
    {7, 7, "Falha de integridade da mensagem"},
    {7, 8, "Credenciais de autenticação inválidas"},
    {7, 9, "Mecanismo de autenticação fraco demais"},
    {7, 11, "Criptografia exigida para o mecanismo de autenticação"},
    {7, 12, "É preciso trocar a senha"},
    {7, 13, "Conta de usuário desativada"},
};

// Indexed directly by the subject number, so the order matters and descricaoStatus must keep its
// bound at the last index, 7.
constexpr const char *kAssuntos[] = {
    "Situação indefinida", "Endereço", "Caixa postal", "Sistema de correio",
    "Rede e roteamento", "Protocolo de entrega", "Conteúdo da mensagem", "Segurança ou política",
};

// A complete server reply: its code and every line as received.
struct Resposta {
    int codigo = 0;
    QStringList linhas;
};

// What the debug callback saw: the step of the last command sent and the replies per step.
struct Conversa {
    // Starts at Login so that the server's greeting, which arrives before any command, is counted
    // in that step.
    EtapaSmtp etapa = EtapaSmtp::Login;
    // Collects the lines of a reply still in progress; linhaRecebida empties it when the last line
    // arrives.
    Resposta parcial;
    std::optional<Resposta> ultima;
    std::optional<std::pair<EtapaSmtp, Resposta>> primeiraRecusa; // first reply of 400 or more
    // Once true, enviar treats the send as done whatever result libcurl returns afterwards.
    bool mensagemAceita = false;

    void comandoEnviado(const QByteArray &linha)
    {
        // Ten bytes are enough for the longest prefix tested, and upper case makes the comparison
        // independent of how the command was written.
        const QByteArray cmd = linha.left(10).toUpper();
        if (cmd.startsWith("EHLO") || cmd.startsWith("HELO") || cmd.startsWith("STARTTLS") || cmd.startsWith("AUTH"))
            etapa = EtapaSmtp::Login;
        else if (cmd.startsWith("MAIL FROM"))
            etapa = EtapaSmtp::MailFrom;
        else if (cmd.startsWith("RCPT TO"))
            etapa = EtapaSmtp::MailTo;
        else if (cmd.startsWith("DATA"))
            etapa = EtapaSmtp::MailData;
        else if (cmd.startsWith("QUIT"))
            etapa = EtapaSmtp::Logout;
        // anything else (an authentication exchange's answer) belongs to the step in course
    }

    void linhaRecebida(QByteArray linha)
    {
        // The line end is removed first so that the length test below sees only the reply's own
        // characters.
        while (linha.endsWith('\n') || linha.endsWith('\r'))
            linha.chop(1);
        parcial.linhas.append(QString::fromUtf8(linha));
        // In SMTP a hyphen after the code announces more lines: "250-SIZE" continues the reply and
        // "250 OK" ends it. A bare "250" has no fourth character and also counts as the end.
        const bool ultimaLinha = linha.size() < 4 || linha.at(3) != '-';
        if (!ultimaLinha)
            return;
        parcial.codigo = linha.left(3).toInt();
        // Only the first refusal is kept, with the step in which it came, since later ones may be
        // mere consequences. Refusals of QUIT are ignored. The copy has to be taken before parcial
        // is moved from below.
        if (parcial.codigo >= 400 && !primeiraRecusa && etapa != EtapaSmtp::Logout)
            primeiraRecusa = std::make_pair(etapa, parcial);
        // DATA is first answered with 354, which asks for the content; the 250 that follows in the
        // same step is the server taking the message.
        if (etapa == EtapaSmtp::MailData && parcial.codigo == 250)
            mensagemAceita = true;
        ultima = std::move(parcial);
        parcial = {};
    }
};

// Called by libcurl during the transfer, with usuario being the Conversa given as
// CURLOPT_DEBUGDATA. Message content and TLS data arrive under other types and are passed over.
int depurar(CURL *, curl_infotype tipo, char *dados, size_t tamanho, void *usuario)
{
    auto *conversa = static_cast<Conversa *>(usuario);
    // The block comes with a length and no terminating zero, so the size must be given explicitly.
    const QByteArray bloco(dados, static_cast<qsizetype>(tamanho));
    if (tipo == CURLINFO_HEADER_OUT) {
        conversa->comandoEnviado(bloco);
    } else if (tipo == CURLINFO_HEADER_IN) {
        // One reply line per call, but be ready for several.
        for (const QByteArray &linha : bloco.split('\n'))
            if (!linha.trimmed().isEmpty())
                conversa->linhaRecebida(linha);
    }
    // libcurl requires 0 from this callback.
    return 0;
}

// Takes the enhanced code from the last line of a reply: "550 5.1.1 User unknown" gives "5.1.1". A
// reply without one gives an empty string, for which descricaoStatus in turn returns no
// description.
QString codigoEstendido(const Resposta &r)
{
    if (r.linhas.isEmpty())
        return {};
    static const QRegularExpression re(QStringLiteral("^\\d{3}[ -]([245]\\.\\d{1,3}\\.\\d{1,3})\\b"));
    const auto m = re.match(r.linhas.last());
    return m.hasMatch() ? m.captured(1) : QString();
}

// The words of the program for libcurl's own failures (no server reply to show).
QString textoFalhaCurl(CURLcode codigo, const char *detalhe)
{
    // Each text is followed by the technical detail in parentheses, so even the general default
    // message keeps the specific cause.
    QString texto;
    switch (codigo) {
    case CURLE_COULDNT_RESOLVE_HOST: texto = QStringLiteral("Servidor de e-mail não encontrado."); break;
    case CURLE_COULDNT_CONNECT: texto = QStringLiteral("Não foi possível conectar ao servidor de e-mail."); break;
    case CURLE_OPERATION_TIMEDOUT: texto = QStringLiteral("O servidor de e-mail não respondeu a tempo."); break;
    case CURLE_USE_SSL_FAILED: texto = QStringLiteral("O servidor de e-mail não oferece conexão segura (TLS)."); break;
    case CURLE_SSL_CONNECT_ERROR: texto = QStringLiteral("Falha ao estabelecer a conexão segura com o servidor de e-mail."); break;
    case CURLE_PEER_FAILED_VERIFICATION:
        texto = QStringLiteral("O certificado do servidor de e-mail não é válido.");
        break;
    case CURLE_LOGIN_DENIED: texto = QStringLiteral("O servidor de e-mail recusou a autenticação."); break;
    case CURLE_READ_ERROR: texto = QStringLiteral("Não foi possível ler um arquivo anexo."); break;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_WEIRD_SERVER_REPLY: texto = QStringLiteral("A conexão com o servidor de e-mail foi interrompida."); break;
    default: texto = QStringLiteral("Falha no envio do e-mail."); break;
    }
    // The error buffer is more specific than the generic text of the code, but libcurl may leave
    // it empty, hence the fallback.
    const QString tecnico = detalhe && *detalhe ? QString::fromUtf8(detalhe) : QString::fromUtf8(curl_easy_strerror(codigo));
    return texto + QStringLiteral(" (") + tecnico + QLatin1Char(')');
}

// Header text with non-ASCII characters as an RFC 2047 encoded word.
QByteArray cabecalho(const QString &texto)
{
    // Control characters also force the encoding, so a line break in a subject ends up inside the
    // Base64 text and cannot start another header.
    bool ascii = true;
    for (QChar c : texto)
        if (c.unicode() > 126 || c.unicode() < 32)
            ascii = false;
    if (ascii)
        return texto.toLatin1();
    return "=?UTF-8?B?" + texto.toUtf8().toBase64() + "?=";
}

// Used for both the SMTP envelope and the From and To headers, so the two carry the same form of
// the address.
QByteArray endereco(const QString &e) { return "<" + e.trimmed().toUtf8() + ">"; }

// Owns a libcurl string list and frees it on scope exit, including when an exception is thrown.
// Two copies would free the same list, so it must not be copied.
struct Lista {
    curl_slist *p = nullptr;
    ~Lista() { curl_slist_free_all(p); }
    // Append copies the string, which allows temporary byte arrays as arguments, and returns the
    // head of the list, which is why p is reassigned each time.
    void incluir(const QByteArray &s) { p = curl_slist_append(p, s.constData()); }
};

} // namespace

Seguranca segurancaDaPorta(int porta)
{
    // Only 465 speaks TLS from the start; 25 and 587, for example, both require STARTTLS.
    return porta == 465 ? Seguranca::TlsImplicito : Seguranca::StartTlsObrigatorio;
}

// The trailing space lets enviar append the status description directly.
QString prefixoEtapa(EtapaSmtp etapa)
{
    switch (etapa) {
    case EtapaSmtp::Login: return QStringLiteral("SMTP ERROR: Login: ");
    case EtapaSmtp::MailFrom: return QStringLiteral("SMTP ERROR: MailFrom: ");
    case EtapaSmtp::MailTo: return QStringLiteral("SMTP ERROR: MailTo: ");
    case EtapaSmtp::MailData: return QStringLiteral("SMTP ERROR: MailData: ");
    case EtapaSmtp::Logout: return QStringLiteral("SMTP ERROR: Logout: ");
    }
    return {};
}

// Joins class, subject and detail: "5.7.8" becomes "Falha permanente - Segurança ou política -
// Credenciais de autenticação inválidas". An unknown class gives an empty text, while an unknown
// subject or detail is just left out, so "5.9.1" gives "Falha permanente".
QString descricaoStatus(const QString &codigoEstendido)
{
    const QStringList partes = codigoEstendido.split(QLatin1Char('.'));
    if (partes.size() != 3)
        return {};
    const int classe = partes[0].toInt(), assunto = partes[1].toInt(), detalhe = partes[2].toInt();
    QString r;
    switch (classe) {
    case 2: r = QStringLiteral("Sucesso"); break;
    case 4: r = QStringLiteral("Falha temporária"); break;
    case 5: r = QStringLiteral("Falha permanente"); break;
    default: return {};
    }
    if (assunto >= 0 && assunto <= 7)
        r += QStringLiteral(" - ") + QString::fromUtf8(kAssuntos[assunto]);
    // The pairs in the table are unique, so at most one detail is added.
    for (const Detalhe &d : kDetalhes)
        if (d.assunto == assunto && d.detalhe == detalhe)
            r += QStringLiteral(" - ") + QString::fromUtf8(d.texto);
    return r;
}

void definirAutoridades(const QString &arquivoPem) { g_autoridades = arquivoPem; }

void enviar(const Mensagem &mensagem) { enviar(mensagem, segurancaDaPorta(mensagem.porta)); }

void enviar(const Mensagem &m, Seguranca seguranca)
{
    // Opening each attachment up front reports an unreadable one by name before the server is
    // contacted. The handle closes at the end of each pass; libcurl opens the file again by its
    // path when sending.
    for (const QString &anexo : m.anexos) {
        QFile f(anexo);
        if (!f.open(QIODevice::ReadOnly))
            throw ErroMensagem(QStringLiteral("Não foi possível abrir o arquivo anexo %1: %2").arg(anexo, f.errorString()));
    }
    if (m.porta <= 0 || m.porta > 65535)
        throw ErroMensagem(QStringLiteral("Porta do servidor de e-mail inválida: %1").arg(m.porta));

    iniciarCurl();
    // Declared before the lists and the MIME tree, so the handle is released after them on every
    // way out.
    std::unique_ptr<CURL, void (*)(CURL *)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        throw ErroEmail(EtapaSmtp::Login, prefixoEtapa(EtapaSmtp::Login) + QStringLiteral("\nlibcurl indisponível."));
    CURL *c = curl.get();

    // The scheme selects when TLS starts: smtps encrypts from the first byte, smtp begins in clear
    // and upgrades.
    const QString esquema = seguranca == Seguranca::TlsImplicito ? QStringLiteral("smtps") : QStringLiteral("smtp");
    QString host = m.host.trimmed();
    // Without brackets the colons of an IPv6 address would be confused with the port separator:
    // ::1 becomes [::1].
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']'); // IPv6 literal
    const QByteArray url = QStringLiteral("%1://%2:%3").arg(esquema, host).arg(m.porta).toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // Demands TLS for the whole session. If the server offers no STARTTLS the transfer fails with
    // CURLE_USE_SSL_FAILED and does not continue in clear text.
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    const QByteArray autoridades = g_autoridades.toUtf8();
    if (!autoridades.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, autoridades.constData());
    const QByteArray usuario = m.usuario.toUtf8(), senha = m.senha.toUtf8();
    if (!usuario.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
    }
    // Keeps libcurl from using signals for its timeouts, which would interfere with a program that
    // has several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    // Together with the next option this aborts when less than one byte per second flows for 60
    // seconds. No limit is set on the total time, so a large attachment on a slow line can finish.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    // Each message on a connection of its own, closed when it is done.
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);

    const QByteArray remetente = endereco(m.remetente);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, remetente.constData());
    Lista destinos;
    destinos.incluir(endereco(m.destinatario));
    for (const QString &copia : m.copias)
        if (!copia.trimmed().isEmpty())
            destinos.incluir(endereco(copia));
    // libcurl keeps the pointer and does not copy the list, so destinos must live until the
    // transfer ends. The same holds for cabecalhos below.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, destinos.p);

    Lista cabecalhos;
    // The time comes from Ambiente::agora, and the RFC 2822 format uses English day and month
    // names whatever the locale.
    cabecalhos.incluir("Date: " + Ambiente::agora().toString(Qt::RFC2822Date).toLatin1());
    cabecalhos.incluir("From: " + remetente);
    cabecalhos.incluir("To: " + endereco(m.destinatario));
    cabecalhos.incluir("Subject: " + cabecalho(m.assunto));
    // A new identifier is made for each call, so sending the same Mensagem twice produces two
    // distinct messages.
    cabecalhos.incluir("Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@corvantel>");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos.p);

    std::unique_ptr<curl_mime, void (*)(curl_mime *)> mime(curl_mime_init(c), curl_mime_free);
    QByteArray texto;
    if (!m.corpo.isEmpty()) {
        // Lines are joined with CRLF, the line end that mail text uses.
        texto = m.corpo.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
        curl_mimepart *parte = curl_mime_addpart(mime.get());
        curl_mime_data(parte, texto.constData(), static_cast<size_t>(texto.size()));
        curl_mime_type(parte, "text/plain; charset=UTF-8");
        // Quoted-printable turns accented characters into ASCII and folds long lines, which keeps
        // the text within SMTP's line limits.
        curl_mime_encoder(parte, "quoted-printable");
    }
    std::vector<QByteArray> nomes;
    // Two entries per attachment: the path in the file system's encoding, to open it, and the
    // UTF-8 name shown to the recipient.
    nomes.reserve(static_cast<size_t>(m.anexos.size()) * 2);
    for (const QString &anexo : m.anexos) {
        curl_mimepart *parte = curl_mime_addpart(mime.get());
        nomes.push_back(QFile::encodeName(anexo));
        curl_mime_filedata(parte, nomes.back().constData());
        nomes.push_back(QFileInfo(anexo).fileName().toUtf8());
        // Replaces the name that curl_mime_filedata derived from the path, so the folder is not
        // disclosed and the encoding is UTF-8. It must therefore come after that call.
        curl_mime_filename(parte, nomes.back().constData());
        curl_mime_type(parte, "application/octet-stream");
        curl_mime_encoder(parte, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    Conversa conversa;
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, depurar);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &conversa);
    // The debug callback is called only in verbose mode; without this the Conversa would stay
    // empty and refusals would lose their step and text.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    // Zeroed so that textoFalhaCurl can tell an untouched buffer from a filled one.
    char erro[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);

    const CURLcode resultado = curl_easy_perform(c);
    if (resultado == CURLE_OK)
        return;
    // The message was taken: whatever goes wrong while saying goodbye does not undo it.
    if (conversa.mensagemAceita)
        return;

    EtapaSmtp etapa = conversa.etapa;
    QString descricao, detalhe;
    // A refusal from the server takes precedence over libcurl's code, since its reply explains the
    // cause. The step is the one recorded with the refusal, because QUIT may have been sent since.
    if (conversa.primeiraRecusa) {
        etapa = conversa.primeiraRecusa->first;
        const Resposta &r = conversa.primeiraRecusa->second;
        descricao = descricaoStatus(codigoEstendido(r));
        detalhe = r.linhas.join(QLatin1Char('\n'));
    } else {
        // QUIT was reached without an acceptance or a recorded refusal, so the failure is
        // attributed to the delivery of the message.
        if (etapa == EtapaSmtp::Logout)
            etapa = EtapaSmtp::MailData;
        detalhe = textoFalhaCurl(resultado, erro);
    }
    // The first line holds prefix and description, the following ones the detail. The description
    // is empty when the server sent no enhanced code or the failure is libcurl's own.
    throw ErroEmail(etapa, prefixoEtapa(etapa) + descricao + QLatin1Char('\n') + detalhe);
}

} // namespace email
