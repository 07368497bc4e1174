/*
 * Lets a user browse, create, change and delete the rows of TBUSER in one dialog. carregar reads
 * the table into m_lista, m_linha marks the current row and mostrarLinha copies it into the
 * fields. aplicarEstado moves between browsing, inserting and editing, and decides which buttons
 * and fields respond. Typed values stay in the widgets until Gravar has checked them, had them
 * confirmed and written them; Gravar and Excluir then load the list again. The constructor reads
 * no rows, so abrir has to be called before the dialog is of use.
 */
#include "shell/untCadUsuarios.h"

#include "platform/ModeloConsulta.h"
#include "shell/Controles.h"
#include "shell/regras/Usuarios.h"
#include "shell/untAppException.h"
#include "shell/untAutoriza.h"
#include "shell/untDados.h"
#include "shell/untGradientGauge.h"
#include "shell/untRotinas.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Gives the "S" or "N" that TBUSER stores. mostrarLinha ticks a box for "S" alone, so a null flag
// shows as unticked and becomes "N" at the next save.
QString marca(const QCheckBox *c) { return c->isChecked() ? QStringLiteral("S") : QStringLiteral("N"); }

} // namespace

TfrmCadUsuarios::TfrmCadUsuarios(QWidget *parent) : QDialog(parent), m_lista(new ModeloConsulta(this))
{
    setObjectName(QStringLiteral("frmCadUsuarios"));
    setWindowTitle(QStringLiteral("Corvantel - Cadastro de Usuários"));
    setMinimumWidth(680);
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(criarTitulo(this, QStringLiteral("Cadastro de Usuários"), QColor(0, 0, 255), QColor(0, 0, 128)));

    auto *navegador = new QHBoxLayout;
    navegador->setContentsMargins(12, 6, 12, 0);
    auto botaoNav = [this, navegador](const QString &texto, const QString &dica) {
        auto *b = new QToolButton(this);
        b->setText(texto);
        b->setToolTip(dica);
        navegador->addWidget(b);
        return b;
    };
    btPrimeiro = botaoNav(QStringLiteral("|<"), QStringLiteral("Primeiro"));
    btAnterior = botaoNav(QStringLiteral("<"), QStringLiteral("Anterior"));
    btProximo = botaoNav(QStringLiteral(">"), QStringLiteral("Próximo"));
    btUltimo = botaoNav(QStringLiteral(">|"), QStringLiteral("Último"));
    navegador->addStretch(1);
    layout->addLayout(navegador);
    // The buttons pass on whatever index results and leave the limits to irPara. On the first row
    // "<" asks for -1, and on an empty list ">|" does too; both requests are ignored.
    connect(btPrimeiro, &QToolButton::clicked, this, [this] { irPara(0); });
    connect(btAnterior, &QToolButton::clicked, this, [this] { irPara(m_linha - 1); });
    connect(btProximo, &QToolButton::clicked, this, [this] { irPara(m_linha + 1); });
    connect(btUltimo, &QToolButton::clicked, this, [this] { irPara(m_lista->rowCount() - 1); });

    auto *form = new QFormLayout;
    form->setContentsMargins(12, 8, 12, 8);
    edNome = new QLineEdit(this);
    edNome->setMaxLength(LarguraNomeUsuario);
    edSenha = new QLineEdit(this);
    // usuarioDaSenha uses the same width as its cut-off: a larger limit here would let in
    // passwords that a later approval turns down without looking them up.
    edSenha->setMaxLength(LarguraSenhaUsuario);
    mascararSenha(edSenha);
    edConfirmacao = new QLineEdit(this);
    edConfirmacao->setMaxLength(LarguraSenhaUsuario);
    mascararSenha(edConfirmacao);
    edAcesso = new QLineEdit(this);
    edAcesso->setMaxLength(2);
    // Capitals are also the form aprovadorDaSenha looks for first when a supervisor's password is
    // tested.
    for (QLineEdit *e : {edNome, edSenha, edConfirmacao})
        digitarMaiusculas(e);
    for (QLineEdit *e : {edNome, edSenha, edAcesso})
        corAoFocar(e, Cores::VerdeClaro, Cores::infoTip());
    lbNivel = new QLabel(this);
    auto *nivel = new QHBoxLayout;
    nivel->addWidget(edAcesso);
    nivel->addWidget(lbNivel, 1);
    form->addRow(QStringLiteral("Nome"), edNome);
    form->addRow(QStringLiteral("Senha"), edSenha);
    form->addRow(QStringLiteral("Confirmação de Senha"), edConfirmacao);
    form->addRow(QStringLiteral("Nível de Acesso ( 1 a 3 )"), nivel);
    ckECF = new QCheckBox(QStringLiteral("Pode cancelar vendas em andamento"), this);
    ckERP = new QCheckBox(QStringLiteral("O usuário pode acessar o Corvantel"), this);
    ckLIMITE = new QCheckBox(QStringLiteral("Pode conceder limite extra os clietnes"), this);
    ckCOMISSAO = new QCheckBox(QStringLiteral("Pode consultar comissões"), this);
    ckADIANTAMENTO = new QCheckBox(QStringLiteral("Pode lançar adiantamento em dinheiro"), this);
    for (QCheckBox *c : {ckECF, ckERP, ckLIMITE, ckCOMISSAO, ckADIANTAMENTO})
        form->addRow(c);
    layout->addLayout(form);
    // textEdited is emitted for the user's typing but not for setText, so showing a row does not
    // mark its password as typed. With textChanged, browsing to a row would be enough to set the
    // flag.
    connect(edSenha, &QLineEdit::textEdited, this, [this] { m_senhaDigitada = true; });
    connect(edAcesso, &QLineEdit::editingFinished, this, &TfrmCadUsuarios::atualizarNivel);

    // Hints in the status bar while a field has the focus.
    const QPair<QLineEdit *, QString> dicas[] = {
        {edNome, QStringLiteral("Nome do usuário para identificação")},
        {edSenha, QStringLiteral("Senha do usuário")},
        {edAcesso, QStringLiteral("1 - Total, 2 - Restrito, 3 - Vendas")},
    };
    for (const auto &[campo, dica] : dicas)
        campo->setStatusTip(dica);

    auto *botoes = new QHBoxLayout;
    botoes->setContentsMargins(12, 0, 12, 6);
    btNovo = new QPushButton(QStringLiteral("&Novo"), this);
    btAlterar = new QPushButton(QStringLiteral("&Alterar"), this);
    btExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    for (QPushButton *b : {btNovo, btAlterar, btExcluir, btCancelar, btGravar, btFechar}) {
        // Push buttons in a QDialog are auto-default, so Enter would click one of them; here Enter
        // is left to enterAvanca.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    barraStatus = new QStatusBar(this);
    barraStatus->setSizeGripEnabled(false);
    barraStatus->showMessage(QStringLiteral("F2 - NOVO   F3 - PESQ   F5 - ALTERAR   F6 - EXCLUIR   F7  - CANCELAR   "
                                            "F10 - GRAVAR   ESC - FECHAR"));
    layout->addWidget(barraStatus);

    connect(btNovo, &QPushButton::clicked, this, &TfrmCadUsuarios::Novo);
    connect(btAlterar, &QPushButton::clicked, this, &TfrmCadUsuarios::Alterar);
    connect(btExcluir, &QPushButton::clicked, this, &TfrmCadUsuarios::Excluir);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmCadUsuarios::Cancelar);
    connect(btGravar, &QPushButton::clicked, this, &TfrmCadUsuarios::Gravar);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    // Each key works only while its button is enabled.
    const QPair<Qt::Key, QPushButton *> teclas[] = {
        {Qt::Key_F2, btNovo}, {Qt::Key_F5, btAlterar}, {Qt::Key_F6, btExcluir},
        {Qt::Key_F7, btCancelar}, {Qt::Key_F10, btGravar},
    };
    for (const auto &[tecla, botao] : teclas) {
        auto *atalho = new QShortcut(QKeySequence(tecla), this);
        // The pointer is copied into the lambda because the loop's bindings are gone by the time
        // the key is pressed.
        connect(atalho, &QShortcut::activated, botao, [b = botao] {
            if (b->isEnabled())
                b->click();
        });
    }
    enterAvanca(this);
    // This has to come last: it touches the buttons, fields and check boxes, which must all have
    // been created.
    aplicarEstado(Estado::Navegando);
}

TfrmCadUsuarios::~TfrmCadUsuarios() = default;

void TfrmCadUsuarios::abrir()
{
    // The test that follows reads the row at m_linha, so it must come right after loading at the
    // logged-in user's code, before anyone can move to another row. The visibility set here then
    // holds for all rows shown.
    carregar(CodUsuario);
    // The advance right is offered only by a user who holds it.
    ckADIANTAMENTO->setVisible(m_lista->valor(m_linha, QStringLiteral("ADIANTAMENTO")).toString() == QStringLiteral("S"));
}

void TfrmCadUsuarios::carregar(const QString &posicionarCod)
{
    m_lista->abrir(dmDados->BDCorvantel, QStringLiteral("SELECT * FROM TBUSER ORDER BY COD"));
    // Done before the search because rowCount limits the loop below and, later, what irPara
    // accepts.
    m_lista->buscarTudo();
    // Row 0 is the fallback when the code is not found, as after a deletion; -1 stands for an
    // empty table.
    int linha = m_lista->rowCount() > 0 ? 0 : -1;
    for (int i = 0; i < m_lista->rowCount(); ++i)
        if (m_lista->valor(i, QStringLiteral("COD")).toString() == posicionarCod)
            linha = i;
    // Set before the two calls below: mostrarLinha reads this row, and aplicarEstado enables
    // Alterar and Excluir only when it is not negative.
    m_linha = linha;
    mostrarLinha();
    aplicarEstado(Estado::Navegando);
}

QString TfrmCadUsuarios::codAtual() const
{
    // During an insertion m_linha still points to the row shown before, so the list would give
    // another user's code.
    if (m_estado == Estado::Inserindo)
        return m_codNovo;
    return m_lista->valor(m_linha, QStringLiteral("COD")).toString();
}

void TfrmCadUsuarios::irPara(int linha)
{
    // Moving while a record is being edited would overwrite the typed values with another row's.
    if (m_estado != Estado::Navegando || linha < 0 || linha >= m_lista->rowCount())
        return;
    m_linha = linha;
    mostrarLinha();
}

void TfrmCadUsuarios::mostrarLinha()
{
    auto valor = [this](const char *coluna) { return m_lista->valor(m_linha, QString::fromLatin1(coluna)).toString(); };
    edNome->setText(valor("NOME"));
    edSenha->setText(valor("SENHA"));
    // The stored password is loaded but not its confirmation. Gravar hands m_senhaDigitada over
    // with the record, so that criticarUsuario can tell a kept password from one typed now.
    edConfirmacao->clear();
    edAcesso->setText(valor("ACESSO"));
    ckECF->setChecked(valor("ECF") == QStringLiteral("S"));
    ckERP->setChecked(valor("ERP") == QStringLiteral("S"));
    ckLIMITE->setChecked(valor("LIMITE") == QStringLiteral("S"));
    ckCOMISSAO->setChecked(valor("COMISSAO") == QStringLiteral("S"));
    ckADIANTAMENTO->setChecked(valor("ADIANTAMENTO") == QStringLiteral("S"));
    atualizarNivel();
}

// toInt gives 0 for empty or non-numeric text, so that is the level described then. Novo and
// mostrarLinha call this themselves because filling the field from code does not emit
// editingFinished.
void TfrmCadUsuarios::atualizarNivel() { lbNivel->setText(descricaoNivel(edAcesso->text().trimmed().toInt())); }

void TfrmCadUsuarios::aplicarEstado(Estado estado)
{
    // The one place that changes m_estado, which keeps the state and the enabled controls in step.
    m_estado = estado;
    const bool editando = estado != Estado::Navegando;
    for (QPushButton *b : {btNovo, btAlterar, btExcluir, btFechar})
        b->setEnabled(!editando);
    // Overrides the loop above for the two actions that need a row: on an empty table m_linha is
    // -1, and only Novo and Fechar stay available. The shortcuts follow, since they look at the
    // same buttons.
    btAlterar->setEnabled(!editando && m_linha >= 0);
    btExcluir->setEnabled(!editando && m_linha >= 0);
    btGravar->setEnabled(editando);
    btCancelar->setEnabled(editando);
    for (QToolButton *b : {btPrimeiro, btAnterior, btProximo, btUltimo})
        b->setEnabled(!editando);
    for (QLineEdit *e : {edNome, edSenha, edConfirmacao, edAcesso})
        e->setReadOnly(!editando);
    for (QCheckBox *c : {ckECF, ckERP, ckLIMITE, ckCOMISSAO, ckADIANTAMENTO})
        c->setEnabled(editando);
}

void TfrmCadUsuarios::Novo()
{
    try {
        // The code is drawn before the state changes, so a failure leaves the dialog browsing with
        // its row untouched. Cancelling later does not give the code back.
        m_codNovo = dmDados->GerarCodigo(QStringLiteral("USUARIO"), 8);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível gerar o código do usuário"), e);
        return;
    }
    aplicarEstado(Estado::Inserindo);
    for (QLineEdit *e : {edNome, edSenha, edConfirmacao, edAcesso})
        e->clear();
    // ckADIANTAMENTO may be hidden, but it is cleared as well because Gravar saves its mark either
    // way.
    for (QCheckBox *c : {ckECF, ckLIMITE, ckCOMISSAO, ckADIANTAMENTO})
        c->setChecked(false);
    ckERP->setChecked(true); // a new user may use this program until told otherwise
    m_senhaDigitada = false;
    atualizarNivel();
    edAcesso->setFocus();
}

void TfrmCadUsuarios::Alterar()
{
    if (m_linha < 0)
        return;
    aplicarEstado(Estado::Editando);
    // The field still holds the stored password, so from here on only real typing counts as a
    // change of it.
    m_senhaDigitada = false;
    edSenha->setFocus();
}

void TfrmCadUsuarios::Excluir()
{
    if (m_linha < 0)
        return;
    try {
        // The editor's rights and the target row are fetched again rather than taken from the
        // loaded list, which another workstation may have made stale. Checking before the question
        // below spares the user a confirmation that would then be refused.
        const DireitosEditor editor = direitosDoUsuario(dmDados->BDCorvantel, CodUsuario, NivelAcesso);
        const auto alvo = lerUsuario(dmDados->BDCorvantel, codAtual());
        if (!alvo) {
            MostrarMensagem(QStringLiteral("O usuário %1 foi excluído em outra estação.").arg(codAtual()));
            carregar(QString());
            return;
        }
        if (const auto recusa = criticarExclusao(editor, *alvo)) {
            registrarNoLog(QStringLiteral("Exclusão do usuário %1 recusada: %2. Estação: %3. Usuário: %4")
                               .arg(alvo->COD, *recusa, estacaoSupervisor(), CodUsuario));
            MostrarMensagem(*recusa);
            return;
        }
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível excluir o usuário"), e);
        return;
    }
    if (MostrarMensagem(QStringLiteral("Excluir registro?"), {}, {}, TipoMensagem::Pergunta) != mrSim)
        return;
    // If the deletion fails, the list is not loaded again and the dialog stays on the same row.
    try {
        excluirUsuario(dmDados->BDCorvantel, codAtual());
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível excluir o usuário"), e);
        return;
    }
    carregar(QString());
}

void TfrmCadUsuarios::Cancelar()
{
    if (MostrarMensagem(QStringLiteral("Abandonar alterações?"), {}, {}, TipoMensagem::Pergunta) != mrSim)
        return;
    // Nothing has to be undone in the database. m_linha does not move during an insertion or an
    // edit, so giving up a new user returns to the row shown before Novo.
    aplicarEstado(Estado::Navegando);
    mostrarLinha();
}

// Goes through the record's own check, the rights check and the user's confirmation before
// writing. A stop at any of them, or a failed write, returns without touching the state, so the
// typed values stay there to be corrected.
void TfrmCadUsuarios::Gravar()
{
    const bool novo = m_estado == Estado::Inserindo;
    RegistroUsuario u;
    u.COD = codAtual();
    u.NOME = edNome->text();
    u.SENHA = edSenha->text();
    u.confirmacao = edConfirmacao->text();
    u.senhaDigitada = m_senhaDigitada;
    u.ACESSO = edAcesso->text();
    u.ECF = marca(ckECF);
    u.ERP = marca(ckERP);
    u.LIMITE = marca(ckLIMITE);
    u.COMISSAO = marca(ckCOMISSAO);
    u.ADIANTAMENTO = marca(ckADIANTAMENTO);
    // The field to focus is chosen by the wording of the refusal: text containing "nível" leads to
    // the access level, anything else to the password. Rewording those messages in criticarUsuario
    // can therefore move the focus.
    if (const auto recusa = criticarUsuario(u, novo)) {
        MostrarMensagem(*recusa);
        (recusa->contains(QStringLiteral("nível")) ? edAcesso : edSenha)->setFocus();
        return;
    }
    // Rights are given, never taken: checked against the logged-in user's own and the row as stored now.
    try {
        // A row deleted meanwhile is checked as a new one; saving it then says it is gone.
        const std::optional<RegistroUsuario> antes = novo ? std::nullopt : lerUsuario(dmDados->BDCorvantel, u.COD);
        if (const auto recusa = criticarDireitos(direitosDoUsuario(dmDados->BDCorvantel, CodUsuario, NivelAcesso), u, antes)) {
            // Unlike the form errors above, which are only shown, a refusal over rights also
            // leaves a log entry with the workstation and the user.
            registrarNoLog(QStringLiteral("Cadastro do usuário %1 recusado: %2. Estação: %3. Usuário: %4")
                               .arg(u.COD, *recusa, estacaoSupervisor(), CodUsuario));
            MostrarMensagem(QStringLiteral("Acesso não permitido"), QString(), *recusa);
            edAcesso->setFocus();
            return;
        }
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao gravar o usuário"), e);
        return;
    }
    if (MostrarMensagem(QStringLiteral("Confirma as informações?"), {}, {}, TipoMensagem::Pergunta) != mrSim) {
        edSenha->setFocus();
        return;
    }
    // Takes an earlier notice off the bar first, so that a failed save does not leave an old
    // "Registro gravado" standing.
    retirarAviso(barraStatus);
    try {
        gravarUsuario(dmDados->BDCorvantel, u, novo);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao gravar o usuário"), e);
        return;
    }
    avisarNaBarra(barraStatus, QStringLiteral("Registro gravado"));
    // Reached only after a successful write. The list is sorted by COD, so the saved row is found
    // again by its code rather than by its former position, and the dialog returns to browsing.
    carregar(u.COD);
}

void TfrmCadUsuarios::closeEvent(QCloseEvent *e)
{
    if (m_estado != Estado::Navegando) {
        // Without this Qt would go on closing the window and the typed values would be lost.
        e->ignore();
        avisarNaBarra(barraStatus, TextoFecharEditando);
        edSenha->setFocus();
        return;
    }
    QDialog::closeEvent(e);
}

void TfrmCadUsuarios::reject()
{
    // Esc arrives here directly, without a close event, so the guard in closeEvent is not enough
    // by itself. QDialog::closeEvent also calls this method, by then in the browsing state, and
    // passes through.
    if (m_estado != Estado::Navegando) {
        avisarNaBarra(barraStatus, TextoFecharEditando);
        edSenha->setFocus();
        return;
    }
    QDialog::reject();
}
