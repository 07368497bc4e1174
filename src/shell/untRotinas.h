#pragma once

#include "platform/Aviso.h"
#include "shell/regras/Rotinas.h"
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
