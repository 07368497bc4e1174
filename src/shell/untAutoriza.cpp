/*
 * Decides whether a typed supervisor password approves an action, and asks for that password in a
 * modal dialog. PedirAutorizacao passes through a replaceable entry point to
 * pedirAutorizacaoJanela, whose dialog calls verificarAutorizacao on each click. That function
 * first books the try as a wrong one in TBSENHAS_ERRADAS and commits it, then tests the day's code
 * and the users' passwords, and sets the counts back to zero on success. The booking and the
 * clearing each run in naContagem, apart from the read transactions of the tests. The numbers 1
 * and 2 mean approved and refused both in Autorizacao and as the dialog's modal result.
 */
#include "shell/untAutoriza.h"

#include "platform/Ambiente.h"
#include "shell/Controles.h"
#include "shell/JanelaSemBorda.h"
#include "shell/regras/Usuarios.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untGradientGauge.h"
#include "shell/untRotinas.h"
#include "shell/regras/untStringCollection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

#include <algorithm>

TfrmAutoriza *frmAutoriza = nullptr;
PontoModal<Autorizacao(QString)> pontoPedirAutorizacao{"PedirAutorizacao", pedirAutorizacaoJanela};

std::optional<QString> senhaDoDia(fb::Conexao &conexao, const QDate &dia)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT SENHA FROM PC_SENHA_DIA(:DIA)"));
    c.definir(QStringLiteral("DIA"), dia);
    std::optional<QString> senha;
    if (c.executarUmaLinha())
        senha = c.campo(0).textoOpt();
    t.commit();
    // A null, a missing row and a text of another length all end as "no code": "123" or an empty
    // field is dropped here, so an empty password box can never equal the day's code.
    if (senha && senha->size() != 4)
        senha.reset();
    return senha;
}

namespace {

// The first user (by code) with this password: its COD and the right asked for.
std::optional<std::pair<QString, QString>> usuarioDaSenha(fb::Transacao &t, const QString &senha, DireitoSenha direito)
{
    if (senha.size() > LarguraSenhaUsuario)
        return std::nullopt; // longer than any stored password
    // A column name cannot be a bound parameter, so the right picks one of two whole statements.
    // When two users share a password, the lower COD alone decides: if user 2 has "N" and user 5
    // has "S", the row returned is user 2's and the caller refuses.
    fb::Comando c(t, direito == DireitoSenha::Limite
                         ? QStringLiteral("SELECT FIRST 1 COD, LIMITE FROM TBUSER WHERE SENHA = :SENHA ORDER BY COD")
                         : QStringLiteral("SELECT FIRST 1 COD, ADIANTAMENTO FROM TBUSER WHERE SENHA = :SENHA ORDER BY COD"));
    c.definir(QStringLiteral("SENHA"), senha);
    if (!c.executarUmaLinha())
        return std::nullopt;
    return std::pair{c.campo(0).texto(), c.campo(1).texto()};
}

} // namespace

std::optional<QString> aprovadorDaSenha(fb::Conexao &conexao, const QString &senha, DireitoSenha direito)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    // The text as typed is looked up only when nobody owns the upper-cased form. For "Ana1", an
    // owner of "ANA1" without the right ends the search with a refusal, and the owner of "Ana1" is
    // not consulted.
    auto usuario = usuarioDaSenha(t, StringCollection.ConverterMaiusculas(senha), direito);
    if (!usuario)
        usuario = usuarioDaSenha(t, senha, direito);
    t.commit();
    if (!usuario || usuario->second != QLatin1String("S"))
        return std::nullopt;
    return usuario->first;
}

// With `livres` at 3, counts 0 to 2 give 0, then 3 gives 30, 4 gives 60, 5 gives 120, 6 gives 240,
// 7 gives 480, and 8 reaches 960, which is cut to 900. The loop stops doubling once the maximum is
// passed, so a very high count cannot overflow the int.
int esperaAposErradas(int erradas, int livres)
{
    if (erradas < livres)
        return 0;
    constexpr int Maximo = 15 * 60;
    int espera = 30;
    for (int i = livres; i < erradas && espera < Maximo; ++i)
        espera *= 2;
    return std::min(espera, Maximo);
}

QString estacaoSupervisor()
{
    // Box "02" on host "LOJA1" gives "02@LOJA1"; without dmDados the key is "@LOJA1". The "@" also
    // keeps a workstation's key from ever being EstacaoLoja's "*".
    const QString caixa = dmDados ? dmDados->caixa().trimmed() : QString();
    return QStringLiteral("%1@%2").arg(caixa, QSysInfo::machineHostName()).left(80);
}

namespace {

// One count of wrong passwords: the workstation's or the shop's.
struct Contagem {
    QString estacao;
    // The count at which waiting begins: the try that brings `erradas` up to this number already
    // starts a wait.
    int livres;
    int erradas = 0;
    // End of the running wait; an invalid date means that none was set.
    QDateTime liberadaEm;
};

// Takes the row of each count (creating a missing one) and holds its lock until `t` ends, so that
// two processes never count from the same figure.
void travarContagens(fb::Transacao &t, QList<Contagem> &contagens)
{
    // Rows are locked in the order of the list, the workstation's before the shop's. Keep one
    // order for all callers: two processes taking the same rows in opposite orders could each hold
    // the row the other needs.
    for (Contagem &c : contagens) {
        // Setting ERRADAS to itself changes no figure, but it takes the row's write lock and
        // returns the current values in the same step. A plain SELECT would read them without
        // holding off another writer.
        fb::Comando travar(t, QStringLiteral("UPDATE TBSENHAS_ERRADAS SET ERRADAS = ERRADAS WHERE ESTACAO = :E "
                                             "RETURNING ERRADAS, LIBERADA_EM"));
        travar.definir(QStringLiteral("E"), c.estacao);
        // RETURNING gives a row of nulls when nothing was updated: the row count tells.
        if (!travar.executarUmaLinha() || travar.linhasAfetadas() == 0) {
            fb::Comando criar(t, QStringLiteral("INSERT INTO TBSENHAS_ERRADAS (ESTACAO, ERRADAS) VALUES (:E, 0)"));
            criar.definir(QStringLiteral("E"), c.estacao);
            criar.executar();
            c.erradas = 0;
            c.liberadaEm = {};
            continue;
        }
        c.erradas = static_cast<int>(travar.campo(0).inteiro());
        c.liberadaEm = travar.campo(1).nulo() ? QDateTime() : travar.campo(1).dataHora();
    }
}

// Runs `passo` in a short transaction of its own that waits for the counts' row locks; a row that
// another process created at the same moment is taken again.
template<typename Passo>
auto naContagem(fb::Conexao &conexao, Passo passo)
{
    // There is no end condition because the loop leaves by return or by exception. Rounds 0 to 2
    // start over after a duplicate key, round 3 passes it on, and other errors go to the caller at
    // once.
    for (int volta = 0;; ++volta) {
        try {
            fb::OpcoesTransacao opcoes;
            opcoes.espera = true;
            opcoes.tempoEspera = 10;
            fb::Transacao t(conexao, opcoes);
            auto resultado = passo(t);
            // `passo` may have rolled the transaction back itself, and then there is nothing left
            // to commit.
            if (t.ativa())
                t.commit();
            return resultado;
        } catch (const fb::ErroChaveDuplicada &) {
            if (volta >= 3)
                throw;
        }
    }
}

// `erradas` is the workstation's own run, so it can be low, even 0, when the wait comes from the
// shop's count. An `aguardar` of 0 leaves the waiting time out of the text.
void registrarRecusa(const QString &estacao, int erradas, int aguardar, bool testada)
{
    QString texto = testada ? QStringLiteral("Senha de supervisor recusada: %1 erradas seguidas").arg(erradas)
                            : QStringLiteral("Senha de supervisor não testada: espera após %1 erradas seguidas").arg(erradas);
    if (aguardar > 0)
        texto += QStringLiteral("; próxima tentativa em %1 s").arg(aguardar);
    texto += QStringLiteral(". Estação: %1. Usuário: %2")
                 .arg(estacao.isEmpty() ? QStringLiteral("-") : estacao, CodUsuario.isEmpty() ? QStringLiteral("-") : CodUsuario);
    registrarNoLog(texto);
}

int segundosAte(const QDateTime &agora, const QDateTime &momento)
{
    // Rounds up, so the user is never told to come back too early: 29001 ms gives 30. The minimum
    // of 1 matters because the caller reads 0 as "no wait is running".
    return static_cast<int>(std::max<qint64>(1, (agora.msecsTo(momento) + 999) / 1000));
}

} // namespace

Autorizacao verificarAutorizacao(fb::Conexao &conexao, const QString &senha, const QDate &hoje, DireitoSenha direito,
                                 const QString &estacao)
{
    // A single reading of the clock serves both to check a running wait and to set the end of the
    // next one.
    const QDateTime agora = Ambiente::agora();
    // The try is counted before the password is tested: one wrong more, until the right one clears it.
    struct Vez {
        int aguardar = 0;  // still waiting: nothing tested
        int erradas = 0;   // this workstation's run, this try included
        int espera = 0;    // the wait this try starts if it is wrong
    };
    const Vez vez = naContagem(conexao, [&](fb::Transacao &t) {
        // The workstation's count must stay first: index 0 below is what gets reported and logged
        // as its run.
        QList<Contagem> contagens{{estacao, TentativasLivres, 0, {}}, {EstacaoLoja, TentativasLivresLoja, 0, {}}};
        travarContagens(t, contagens);
        Vez v;
        for (const Contagem &c : std::as_const(contagens))
            if (c.liberadaEm.isValid() && agora < c.liberadaEm)
                v.aguardar = std::max(v.aguardar, segundosAte(agora, c.liberadaEm));
        v.erradas = contagens[0].erradas;
        if (v.aguardar > 0) {
            // This also undoes any row that travarContagens has just created. Trying again during
            // a wait therefore neither lengthens it nor raises the count.
            t.rollback(); // nothing counted while the wait runs
            return v;
        }
        fb::Comando contar(t, QStringLiteral("UPDATE TBSENHAS_ERRADAS SET ERRADAS = :N, LIBERADA_EM = :L WHERE ESTACAO = :E"));
        for (const Contagem &c : std::as_const(contagens)) {
            // Each row gets its own wait and the longer one is reported. With 2 wrong on the
            // workstation and 5 in the shop, the new counts are 3 and 6: the workstation waits 30
            // s, the shop's row gets no date, and `espera` is 30.
            const int espera = esperaAposErradas(c.erradas + 1, c.livres);
            v.espera = std::max(v.espera, espera);
            contar.definir(QStringLiteral("N"), c.erradas + 1)
                .definir(QStringLiteral("L"), espera > 0 ? std::optional<QDateTime>(agora.addSecs(espera)) : std::nullopt)
                .definir(QStringLiteral("E"), c.estacao);
            contar.executar();
        }
        v.erradas = contagens[0].erradas + 1;
        return v;
    });
    Autorizacao a;
    if (vez.aguardar > 0) {
        a.aguardarSegundos = vez.aguardar;
        registrarRecusa(estacao, vez.erradas, vez.aguardar, false);
        return a;
    }
    // The try is already committed here, so an exception from either test leaves it counted. The
    // day's code is compared exactly as typed, and is tested first so that an approval by it names
    // no approver.
    if (direito == DireitoSenha::Limite) {
        if (const auto codigo = senhaDoDia(conexao, hoje); codigo && senha == *codigo)
            a = {1, std::nullopt};
    }
    if (!a.aprovada()) {
        if (const auto aprovador = aprovadorDaSenha(conexao, senha, direito))
            a = {1, aprovador};
    }
    // Success clears the shop's run together with this workstation's, while other workstations
    // keep their own. The approval is returned only after the clearing has been committed.
    if (a.aprovada()) {
        naContagem(conexao, [&](fb::Transacao &t) {
            fb::Comando limpar(t, QStringLiteral("UPDATE TBSENHAS_ERRADAS SET ERRADAS = 0, LIBERADA_EM = NULL "
                                                 "WHERE ESTACAO IN (:E, :LOJA)"));
            limpar.definir(QStringLiteral("E"), estacao).definir(QStringLiteral("LOJA"), EstacaoLoja);
            limpar.executar();
            // naContagem stores the result of `passo` in a variable, so the lambda has to return
            // some value.
            return 0;
        });
        return a;
    }
    registrarRecusa(estacao, vez.erradas, vez.espera, true);
    a.aguardarSegundos = vez.espera;
    return a;
}

TfrmAutoriza::TfrmAutoriza(fb::Conexao &conexao, QWidget *parent)
    : TfrmAutoriza(conexao, DireitoSenha::Limite, QStringLiteral("Autorizar venda sem limite"), parent)
{
}

TfrmAutoriza::TfrmAutoriza(fb::Conexao &conexao, DireitoSenha direito, const QString &titulo, QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(),
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_conexao(conexao), m_direito(direito)
{
    setObjectName(QStringLiteral("frmAutoriza"));
    setWindowTitle(QStringLiteral("Tarqo - Autenticação"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);
    setFixedSize(360, 170);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    GradientGauge1 = criarTitulo(this, titulo, QColor(0, 0, 255), QColor(0, 0, 128));
    layout->addWidget(GradientGauge1);

    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(16, 12, 16, 8);
    corpo->setSpacing(6);
    lbInforme = new QLabel(QStringLiteral("Informe a senha"), this);
    corpo->addWidget(lbInforme);
    edSenha = new QLineEdit(this);
    mascararSenha(edSenha);
    edSenha->setAutoFillBackground(true);
    // Background and text colour are taken from the tooltip pair together; changing only one could
    // leave the text hard to read under some system themes.
    QPalette pe = edSenha->palette();
    pe.setColor(QPalette::Base, pe.color(QPalette::ToolTipBase));
    pe.setColor(QPalette::Text, pe.color(QPalette::ToolTipText));
    edSenha->setPalette(pe);
    edSenha->setMinimumHeight(24);
    corpo->addWidget(edSenha);
    corpo->addStretch(1);
    layout->addLayout(corpo, 1);

    auto *botoes = new QHBoxLayout;
    botoes->setContentsMargins(16, 0, 16, 12);
    botoes->addStretch(1);
    btAutorizar = new QPushButton(QStringLiteral("&Autorizar"), this);
    btAutorizar->setDefault(true);
    btAutorizar->setMinimumWidth(100);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btCancelar->setMinimumWidth(100);
    connect(btAutorizar, &QPushButton::clicked, this, &TfrmAutoriza::btAutorizarClick);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmAutoriza::reject);
    botoes->addWidget(btAutorizar);
    botoes->addWidget(btCancelar);
    layout->addLayout(botoes);
}

void TfrmAutoriza::showEvent(QShowEvent *e)
{
    // The dialog is reused, so the password and the approver of the previous request are dropped
    // before it appears again.
    edSenha->clear();
    m_aprovador.reset();
    edSenha->setFocus();
    QDialog::showEvent(e);
}

void TfrmAutoriza::reject()
{
    // Qt brings Esc and the close box here as well. The base class would end with 0, whereas this
    // dialog's refusal is 2.
    done(2);
}

void TfrmAutoriza::btAutorizarClick()
{
    Autorizacao a;
    // Exceptions are stopped inside the slot because Qt does not support them passing through its
    // signal delivery.
    try {
        a = verificarAutorizacao(m_conexao, edSenha->text(), Ambiente::hoje(), m_direito);
    } catch (const std::exception &e) {
        // The error goes to the log; the window stays open for another try.
        if (TAppException *tratador = TAplicacao::tratador())
            tratador->TratarExcecao(e);
        else
            MostrarMensagem(QStringLiteral("Não autorizado"), mensagemDaExcecao(e));
        return;
    }
    if (!a.aprovada()) {
        if (a.aguardarSegundos > 0)
            MostrarMensagem(QStringLiteral("Não autorizado"), QStringLiteral("Muitas senhas erradas seguidas."),
                            QStringLiteral("Aguarde %1 segundos para tentar de novo.").arg(a.aguardarSegundos));
        else
            MostrarMensagem(QStringLiteral("Não autorizado"));
        edSenha->selectAll();
        edSenha->setFocus();
        return;
    }
    // Stored before closing, since the caller reads it as soon as exec() returns.
    m_aprovador = a.aprovador;
    done(1);
}

Autorizacao pedirAutorizacaoJanela(QString acao)
{
    // Owns the dialog only when there is no shared one, and has to live until the approver has
    // been read below. dmDados must exist in that case, as it supplies the connection.
    std::unique_ptr<TfrmAutoriza> temporaria;
    TfrmAutoriza *janela = frmAutoriza;
    if (!janela) {
        temporaria = std::make_unique<TfrmAutoriza>(dmDados->BDCorvantel);
        janela = temporaria.get();
    }
    if (!acao.isEmpty()) // an empty action keeps the title the dialog had last
        janela->GradientGauge1->setText(acao);
    janela->edSenha->clear();
    Autorizacao a;
    // Whatever is not 1 becomes 2, so a dialog ended in some other way counts as refused.
    a.resultado = janela->exec() == 1 ? 1 : 2;
    if (a.aprovada())
        a.aprovador = janela->aprovador();
    return a;
}

Autorizacao PedirAutorizacao(const QString &acao)
{
    return pontoPedirAutorizacao(acao);
}

bool autorizarEstorno(const QString &acao)
{
    // With the limit at 2, level 1 goes on without a dialog while levels 2 and 3 are asked for a
    // password.
    if (NivelAcesso < NivelLivreEstorno)
        return true;
    const Autorizacao a = PedirAutorizacao(acao);
    if (a.aprovada())
        return true;
    // Written once when the request ends unapproved, cancelling included, in addition to the
    // entries verificarAutorizacao makes for the single wrong tries.
    registrarNoLog(QStringLiteral("%1 sem autorização do supervisor. Estação: %2. Usuário: %3 (nível %4)")
                       .arg(acao, estacaoSupervisor(), CodUsuario.isEmpty() ? QStringLiteral("-") : CodUsuario)
                       .arg(NivelAcesso));
    return false;
}
