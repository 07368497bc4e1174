/*
 * Builds a small fixed-size dialog and fills its database labels whenever it is shown. The
 * constructor only creates empty value labels. showEvent then runs carregar, which reads through
 * the shared data module, so the texts belong to the moment of showing and a dialog shown again
 * reads afresh.
 */
#include "shell/untSobre.h"

#include "shell/untDados.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSobre::TfrmSobre(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSobre"));
    setWindowTitle(QStringLiteral("Sobre"));
    setFixedSize(380, 260);
    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral(".:: Corvantel ::."), this);
    QFont ft(QStringLiteral("Verdana"));
    ft.setPixelSize(22);
    ft.setBold(true);
    titulo->setFont(ft);
    titulo->setAlignment(Qt::AlignCenter);
    layout->addWidget(titulo);
    auto *sub = new QLabel(QStringLiteral("Retaguarda"), this);
    sub->setAlignment(Qt::AlignCenter);
    layout->addWidget(sub);
    auto *form = new QFormLayout;
    Label2 = new QLabel(this);
    lbVersaoBanco = new QLabel(this);
    lbLoja = new QLabel(this);
    lbCab1 = new QLabel(this);
    form->addRow(QStringLiteral("Versão Instalada"), Label2);
    form->addRow(QStringLiteral("Banco de Dados"), lbVersaoBanco);
    layout->addLayout(form);
    layout->addWidget(lbLoja);
    layout->addWidget(lbCab1);
    layout->addStretch(1);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    layout->addWidget(fechar, 0, Qt::AlignRight);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmSobre::carregar()
{
    // Without the data module the labels keep their texts and the dialog still opens.
    if (!dmDados)
        return;
    // Both queries run on this one transaction, so it is committed only after the last field has
    // been read.
    fb::Transacao t(dmDados->BDCorvantel, fb::OpcoesTransacao::leitura());
    fb::Comando versao(t, QStringLiteral("SELECT FIRST 1 VERSAO FROM CONTROLE_VERSAO_PC ORDER BY ID DESC"));
    // An empty version table clears the label, so no older text stays behind.
    lbVersaoBanco->setText(versao.executarUmaLinha() ? versao.campo(0).texto() : QString());
    fb::Comando opcoes(t, QStringLiteral("SELECT LOJA, CAB1 FROM TBOPCOES WHERE CAIXA = :CAIXA"));
    opcoes.definir(QStringLiteral("CAIXA"), dmDados->abrirConfig().CAIXA);
    // With no options row for this cash box, both labels keep what they had.
    if (opcoes.executarUmaLinha()) {
        lbLoja->setText(opcoes.campo(0).texto());
        lbCab1->setText(opcoes.campo(1).texto());
    }
    t.commit();
}

void TfrmSobre::showEvent(QShowEvent *e)
{
    carregar();
    QDialog::showEvent(e);
}
