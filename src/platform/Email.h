#pragma once

#include "platform/Firebird.h"

#include <QString>
#include <QStringList>

// One e-mail through SMTP over libcurl: a multipart/mixed message with a plain-text part and
// file attachments, always over a secure connection (TLS from the start, or STARTTLS required).
namespace email {

struct Mensagem {
    QString host;
    int porta = 25;
    QString usuario; // empty: no authentication
    QString senha;
    QString remetente;
    QString destinatario; // the only address in the To header
    QString assunto;
    QStringList corpo;    // lines of the text part (no text part when empty)
    QStringList copias;   // receive the message through RCPT only; named in no header
    QStringList anexos;   // files attached in this order
};

// TLS from the first byte (port 465), or STARTTLS that the server must offer (any other port).
enum class Seguranca { TlsImplicito, StartTlsObrigatorio };
Seguranca segurancaDaPorta(int porta);

// The SMTP step that failed; its text starts the error message ("SMTP ERROR: MailTo: ").
enum class EtapaSmtp { Login, MailFrom, MailTo, MailData, Logout };
QString prefixoEtapa(EtapaSmtp etapa);

class ErroEmail : public fb::Erro {
public:
    ErroEmail(EtapaSmtp etapa, const QString &mensagem) : fb::Erro(mensagem), m_etapa(etapa) {}
    EtapaSmtp etapa() const { return m_etapa; }

private:
    EtapaSmtp m_etapa;
};

// A message that cannot be built (an attachment that does not exist, a bad port).
class ErroMensagem : public fb::Erro {
public:
    using fb::Erro::Erro;
};

// Sends the message; the security follows the port. Raises ErroEmail with the step's prefix,
// the enhanced status description, a line break and the server's full reply. Once the server
// has accepted the message, a failure in saying goodbye is no failure: the message went.
void enviar(const Mensagem &mensagem);
void enviar(const Mensagem &mensagem, Seguranca seguranca);

// Description of an enhanced status code such as "5.7.8" (RFC 3463); empty for none.
QString descricaoStatus(const QString &codigoEstendido);

// Certificate authorities trusted for the server's certificate: a PEM file, or empty for the
// system's own (tests name the certificate they made).
void definirAutoridades(const QString &arquivoPem);

} // namespace email
