#pragma once

#include "platform/Aviso.h"
#include "shell/untSeams.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// The kind of a message box: "!" information, "?" question.
enum class TipoMensagem : char { Informacao = '!', Pergunta = '?' };
// The button that has the focus when a question shows ("1" yes, "2" no).
enum class BotaoPadrao : char { Sim = '1', Nao = '2' };

// Modal results of the message and prompt windows.
inline constexpr int mrOk = 1;
inline constexpr int mrCancelar = 2;
inline constexpr int mrSim = 6;
inline constexpr int mrNao = 7;

// The program's message and question box. Linha1 is the statement, Linha2 its explanation,
// Linha3 often an error's message (shown in red by the information window). A question returns
// mrSim or mrNao (Esc answers mrNao); an information box returns mrCancelar, which callers ignore.
int MostrarMensagem(const QString &Linha1, const QString &Linha2 = {}, const QString &Linha3 = {},
                    TipoMensagem Tipo = TipoMensagem::Informacao, BotaoPadrao Botao = BotaoPadrao::Sim);

// A rule's message as it returned it, in an information box; nothing when it returned none.
inline void MostrarAviso(const std::optional<Aviso> &aviso)
{
    if (aviso)
        MostrarMensagem(aviso->linha1, aviso->linha2, aviso->linha3);
}

// The platform's plain message box, caption "Atenção". A question returns mrSim or mrNao.
int MostrarAtencao(const QString &Texto, TipoMensagem Tipo = TipoMensagem::Informacao);

// One line of text, typed in upper case; empty when cancelled. A title holding the word BARRAS
// limits the text to 13 characters (a barcode).
QString PedirTexto(const QString &Titulo, const QString &Texto, const QString &Padrao, const QString &Caption);

// Their entry points: production shows the real window; tests answer with a RoteiroModal.
extern PontoModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)> pontoMostrarMensagem;
extern PontoModal<int(QString, TipoMensagem)> pontoMostrarAtencao;
extern PontoModal<QString(QString, QString, QString, QString)> pontoPedirTexto;

// The windows behind them (the functions the entry points call in production).
int mostrarMensagemJanela(QString Linha1, QString Linha2, QString Linha3, TipoMensagem Tipo, BotaoPadrao Botao);
int mostrarAtencaoJanela(QString Texto, TipoMensagem Tipo);
QString pedirTextoJanela(QString Titulo, QString Texto, QString Padrao, QString Caption);

// Phonetic key of one name: up to 8 class digits, filled with blanks to 8; empty for a word of
// 2 characters or fewer. Callers pass upper-case text.
QString GerarFonema(const QString &Palavra);
// The key of a whole text taken as one word (trailing blanks removed).
QString GerarFonemaTexto(const QString &Texto);

// Replaces the accented letters of Portuguese by plain ones (è, ñ, ä and the like stay).
QString TirarAcentos(const QString &Texto, bool Maiusculas);

// Cuts a non-negative amount to whole cents as Trunc(Valor * 100 + 0.0009) / 100 in extended
// precision (the 0.0009 keeps 19.99, stored as 19.98999..., on its cent). Negative values, values
// that are not numbers and values too large to cut are returned unchanged.
double ArredondarValor(double Valor);

// "yyyymmdd" (the year without fill) and "hhnnss", for codes and file names.
QString FormatarDataNumerica(const QDate &Data);
QString FormatarDataNumerica(const QDateTime &Data);
QString FormatarHoraNumerica(const QTime &Hora);
QString FormatarHoraNumerica(const QDateTime &Hora);

// Sends one e-mail through the SMTP server Host:Porta (text, as the options keep it): a text part
// with the lines of Corpo and each file of Anexos attached. Only Destinatario stands in the To
// header; the Copias receive the message without being named. The connection is always secure
// (TLS from the start on port 465, else STARTTLS, which the server must offer); SSL is what the
// callers pass (true) and does not lower that. A failure raises email::ErroEmail whose text
// starts with the failing step ("SMTP ERROR: Login: ", "SMTP ERROR: MailFrom: ",
// "SMTP ERROR: MailTo: ", "SMTP ERROR: MailData: "), then the server's reply; an attachment that
// cannot be read raises email::ErroMensagem before anything is sent.
void EnviarEmail(const QString &Host, const QString &Porta, const QString &Usuario, const QString &Senha,
                 const QString &Remetente, const QString &Destinatario, const QString &Assunto,
                 const QStringList &Corpo, bool SSL, const QStringList &Copias, const QStringList &Anexos);

// CNPJ check digits (modulo 11). Anything that is not exactly 14 digits is not a valid CNPJ.
bool ValidarCNPJ(const QString &CNPJ);
