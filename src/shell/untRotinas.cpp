/*
 * Puts the program's message, question and text prompts behind replaceable entry points. Each
 * public function forwards to its PontoModal, which runs an installed responder or, with none, the
 * matching function ending in Janela. That function builds a window, runs it modally and turns its
 * outcome into an mr code or a string, so nothing is kept from one call to the next.
 */
#include "shell/untRotinas.h"

#include "shell/JanelaSemBorda.h"
#include "shell/untEntreTexto.h"
#include "shell/untInfo.h"
#include "shell/untInformacao.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <cmath>
#include <memory>

// The constexpr constructor only stores two pointers, so these entry points are ready before any
// dynamic initialiser of another source file could call them.
PontoModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)> pontoMostrarMensagem{"MostrarMensagem",
                                                                                           mostrarMensagemJanela};
PontoModal<int(QString, TipoMensagem)> pontoMostrarAtencao{"MostrarAtencao", mostrarAtencaoJanela};
PontoModal<QString(QString, QString, QString, QString)> pontoPedirTexto{"PedirTexto", pedirTextoJanela};

int MostrarMensagem(const QString &Linha1, const QString &Linha2, const QString &Linha3, TipoMensagem Tipo,
                    BotaoPadrao Botao)
{
    return pontoMostrarMensagem(Linha1, Linha2, Linha3, Tipo, Botao);
}

int MostrarAtencao(const QString &Texto, TipoMensagem Tipo)
{
    return pontoMostrarAtencao(Texto, Tipo);
}

QString PedirTexto(const QString &Titulo, const QString &Texto, const QString &Padrao, const QString &Caption)
{
    return pontoPedirTexto(Titulo, Texto, Padrao, Caption);
}

// Each call shows a window of its own, freed when it closes; the instances created at start-up
// stay where they are.
int mostrarMensagemJanela(QString Linha1, QString Linha2, QString Linha3, TipoMensagem Tipo, BotaoPadrao Botao)
{
    // Only a question uses Botao; the information window has no use for it.
    if (Tipo == TipoMensagem::Pergunta) {
        auto janela = std::make_unique<TfrmInfo>();
        // The enum's value is the character itself, so BotaoPadrao::Nao reaches preparar as the
        // string "2".
        janela->preparar(Linha1, Linha2, Linha3, QString(QChar(static_cast<char>(Botao))));
        return janela->exec();
    }
    auto janela = std::make_unique<TfrmInformacao>();
    janela->preparar(Linha1, Linha2, Linha3);
    return janela->exec();
}

int mostrarAtencaoJanela(QString Texto, TipoMensagem Tipo)
{
    // Starts without buttons so that each branch adds its own; a question gets Portuguese captions
    // over the standard Yes and No roles.
    QMessageBox caixa(QMessageBox::Information, QStringLiteral("Atenção"), Texto, QMessageBox::NoButton,
                      janelaPrincipal());
    if (Tipo == TipoMensagem::Pergunta) {
        caixa.addButton(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
        caixa.addButton(QMessageBox::No)->setText(QStringLiteral("&Não"));
        caixa.setEscapeButton(QMessageBox::No);
        // exec gives Qt's button value, not an mr code, so it is translated here: Yes becomes 6,
        // and No or Esc becomes 7.
        return caixa.exec() == QMessageBox::Yes ? mrSim : mrNao;
    }
    caixa.addButton(QMessageBox::Ok);
    caixa.exec();
    return mrOk;
}

QString pedirTextoJanela(QString Titulo, QString Texto, QString Padrao, QString Caption)
{
    auto janela = std::make_unique<TFrmEntreTexto>();
    janela->preparar(Titulo, Texto, Padrao, Caption);
    if (janela->exec() == mrOk)
        return janela->edTexto->text();
    // Cancelling gives an empty string, which a caller cannot tell from an empty text that was
    // confirmed.
    return {};
}

// ---------------------------------------------------------------------------------------------
