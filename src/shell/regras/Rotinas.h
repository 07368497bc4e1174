#pragma once

// The program's small routines that need no window: phonetic keys, accents, cents, numeric dates,
// e-mail, CNPJ.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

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
