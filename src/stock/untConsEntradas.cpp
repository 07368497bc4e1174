/*
 * Lists the stock entries of a period with their total, and opens, deletes or prints labels for
 * one of them. The list can be filled two ways: aplicar() chooses the queries from Edit1, while
 * abrir() runs the texts and supplier set through the JanelaLancada methods. Both end in ler(),
 * which takes the period from the date fields and fills m_lista and the grid together, so a grid
 * row number is also an index into m_lista. The detail window loads its entry once, in its
 * constructor, and keeps the items for the labels.
 */
#include "stock/untConsEntradas.h"

#include "masterdata/untEtiquetas.h"
#include "masterdata/untPesForn.h"
#include "platform/FormatoBR.h"
#include "platform/relatorio/Formato.h"
#include "shell/untAguarde.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untMenu.h"
#include "shell/untRotinas.h"
#include "stock/EtiquetasEstoque.h"
#include "stock/GradeLista.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Used both to write and to parse the date fields, so it has to agree with their 00/00/0000 input
// mask.
const QString FormatoData = QStringLiteral("dd/MM/yyyy");
const QString Moeda = QStringLiteral("R$ #,##0.00");
const QString Todos = QStringLiteral("TODOS");

// A caixa given by the caller wins. An empty one falls back to that of dmDados, and stays empty
// when dmDados does not exist.
QString caixaDaEntrada(const QString &caixa) { return caixa.isEmpty() && dmDados ? dmDados->caixa() : caixa; }

} // namespace

// The two queries set here are run only by abrir(); aplicar() passes its own pair. The supplier
// total is the starting text of m_sqlTotal because textoSlot() does not offer it, so it stays in
// use unless definirSql() replaces it.
TfrmConsEntradas::TfrmConsEntradas(fb::Conexao &conexao, QWidget *parent, const QString &caixa)
    : QDialog(parent), m_conexao(conexao), m_caixa(caixaDaEntrada(caixa)),
      m_sqlLista(QString::fromLatin1(Estoque::SqlEntradasTodos)),
      m_sqlTotal(QString::fromLatin1(Estoque::SqlTotalFornecedor))
{
    setObjectName(QStringLiteral("frmConsEntradas"));
    setWindowTitle(QStringLiteral("Corvantel - Entradas no Estoque"));
    auto *v = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    auto *forn = new QGroupBox(QStringLiteral("Informações do Fornecedor"), this);
    auto *hf = new QHBoxLayout(forn);
    Edit1 = new QLineEdit(forn);
    Edit1->setReadOnly(true);
    Edit1->setMaximumWidth(90);
    edNome = new QLineEdit(forn);
    edNome->setReadOnly(true);
    btFornecedor = new QPushButton(QStringLiteral("..."), forn);
    btFornecedor->setToolTip(QStringLiteral("Pesquisar vendedor - F3"));
    hf->addWidget(Edit1);
    hf->addWidget(btFornecedor);
    hf->addWidget(edNome, 1);
    topo->addWidget(forn, 1);
    auto *per = new QGroupBox(QStringLiteral("Período das entradas"), this);
    auto *hp = new QHBoxLayout(per);
    DateEdit1 = new QLineEdit(per);
    DateEdit2 = new QLineEdit(per);
    for (QLineEdit *e : {DateEdit1, DateEdit2}) {
        // A field left empty under this mask still returns its slashes, "//", which ler() rejects
        // as an invalid date.
        e->setInputMask(QStringLiteral("00/00/0000"));
        e->setMaximumWidth(100);
    }
    btAplicar = new QPushButton(QStringLiteral("&Aplicar"), per);
    auto *lbDe = new QLabel(QStringLiteral("&De"), per);
    lbDe->setBuddy(DateEdit1);
    hp->addWidget(lbDe);
    hp->addWidget(DateEdit1);
    hp->addWidget(new QLabel(QStringLiteral("a"), per));
    hp->addWidget(DateEdit2);
    hp->addWidget(btAplicar);
    topo->addWidget(per);
    v->addLayout(topo);

    grade = novaGrade(this, {QStringLiteral("DOC"), QStringLiteral("FORNECEDOR"), QStringLiteral("ENTRADA"),
                             QStringLiteral("VALOR DA NOTA")});
    grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    v->addWidget(grade, 1);
    auto *ht = new QHBoxLayout;
    ht->addStretch(1);
    ht->addWidget(new QLabel(QStringLiteral("Total:"), this));
    lbTotal = new QLabel(this);
    lbTotal->setMinimumWidth(120);
    lbTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ht->addWidget(lbTotal);
    v->addLayout(ht);
    auto *b = new QHBoxLayout;
    btDetalhes = new QPushButton(QStringLiteral("Detalhes &Entrada no estoque"), this);
    btExcluir = new QPushButton(QStringLiteral("Excluir entrada"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    b->addStretch(1);
    for (QPushButton *p : {btDetalhes, btExcluir, btFechar})
        b->addWidget(p);
    v->addLayout(b);
    // Has to come after the last button is created, since it covers those that exist at this
    // point, including the ones inside the group boxes. Without it, Enter in a date field could
    // press one of them.
    for (QPushButton *p : findChildren<QPushButton *>())
        p->setAutoDefault(false);
    resize(760, 480);

    connect(btAplicar, &QPushButton::clicked, this, &TfrmConsEntradas::aplicar);
    connect(btFornecedor, &QPushButton::clicked, this, &TfrmConsEntradas::pesquisarFornecedor);
    connect(btDetalhes, &QPushButton::clicked, this, &TfrmConsEntradas::detalhes);
    connect(btExcluir, &QPushButton::clicked, this, &TfrmConsEntradas::excluir);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
}

// Invalid dates end the call with a message and leave the previous list and total on screen.
// Database errors are not caught here; aplicar() reports them, while abrir() lets them through to
// its caller.
void TfrmConsEntradas::ler(const QString &sqlLista, const QString &sqlTotal, const QString &fornecedor)
{
    const QDate di = QDate::fromString(DateEdit1->text(), FormatoData), df = QDate::fromString(DateEdit2->text(), FormatoData);
    if (!di.isValid() || !df.isValid()) {
        MostrarMensagem(QStringLiteral("As datas digitadas não são datas válidas"));
        return;
    }
    // Read before the grid is touched: if this throws, m_lista and the rows still belong to each
    // other, which selecionada() depends on.
    m_lista = Estoque::listarEntradas(m_conexao, sqlLista, sqlTotal, di, df, fornecedor);
    grade->setRowCount(int(m_lista.linhas.size()));
    for (int r = 0; r < m_lista.linhas.size(); ++r) {
        const Estoque::EntradaLista &e = m_lista.linhas[r];
        celula(grade, r, 0, e.documento);
        celula(grade, r, 1, e.nomeFornecedor);
        celula(grade, r, 2, e.data.toString(FormatoData));
        celula(grade, r, 3, rel::formatarNumero(e.valor, Moeda), true);
    }
    if (grade->rowCount() > 0)
        grade->selectRow(0);
    lbTotal->setText(rel::formatarNumero(m_lista.total, Moeda));
}

void TfrmConsEntradas::lerNome()
{
    edNome->clear();
    if (Edit1->text() == Todos)
        return;
    fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT NOME FROM TBFORN WHERE COD = :COD"));
    c.definir(QStringLiteral("COD"), Edit1->text());
    if (c.executarUmaLinha())
        edNome->setText(c.campo(0).texto());
    // The cursor is closed before the transaction that it reads from is committed.
    c.fecharCursor();
    t.commit();
}

void TfrmConsEntradas::aplicar()
{
    try {
        const bool todos = Edit1->text().trimmed() == Todos;
        btFornecedor->setEnabled(!todos);
        if (todos)
            ler(QString::fromLatin1(Estoque::SqlEntradasTodos), QString::fromLatin1(Estoque::SqlTotalTodos), {});
        else
            ler(QString::fromLatin1(Estoque::SqlEntradasFornecedor), QString::fromLatin1(Estoque::SqlTotalFornecedor),
                Edit1->text().trimmed());
        lerNome();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler as entradas"), e);
    }
}

void TfrmConsEntradas::pesquisarFornecedor()
{
    // Repeats the state of the button for callers that reach this method without a click.
    if (!btFornecedor->isEnabled())
        return;
    const auto escolha = pontoPesquisarFornecedor();
    if (!escolha)
        return;
    Edit1->setText(textoEscolha(*escolha, QStringLiteral("COD")));
    aplicar();
}

// Gives -1 when no row is current, as in an empty grid. The upper bound keeps the result a valid
// index into m_lista.
int TfrmConsEntradas::selecionada() const
{
    const int r = grade->currentRow();
    return r >= 0 && r < m_lista.linhas.size() ? r : -1;
}

void TfrmConsEntradas::detalhes()
{
    const int r = selecionada();
    if (r < 0)
        return;
    try {
        // Inside the try because the constructor itself reads the database and can throw.
        TfrmDetEntrada d(m_conexao, m_lista.linhas[r].cod, this, m_caixa);
        ExibirModal(d);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível mostrar a entrada"), e);
    }
}

// Deletes only after two confirmations: a question whose default answer is no, and the amount of
// the entry typed by the user. Cancelling, an unreadable amount or a different one returns false
// with nothing removed.
bool TfrmConsEntradas::excluir()
{
    const int r = selecionada();
    if (r < 0)
        return false;
    // A copy, not a reference into m_lista, so the amount compared and the code deleted come from
    // the same entry even if the list is read again while the questions are open.
    const Estoque::EntradaLista entrada = m_lista.linhas[r];
    if (MostrarMensagem(QStringLiteral("Ao excluir essa entrada não será possível recuperá-la"), {},
                        QStringLiteral("Excluir a nota?"), TipoMensagem::Pergunta, BotaoPadrao::Nao) != mrSim)
        return false;
    const auto digitado = pontoCaixaEntrada(QStringLiteral("Excluir nota de entrada"),
                                            QStringLiteral("Confirme o valor da nota a ser excluída"), QString());
    if (!digitado)
        return false;
    const auto valor = Estoque::valorConfirmado(*digitado);
    if (!valor) {
        MostrarMensagem(QStringLiteral("o valor informado não é válido"));
        return false;
    }
    // The match is exact: for an entry of 1250.00, typing 1250.10 is refused.
    if (*valor != entrada.valor) {
        MostrarMensagem(QStringLiteral("O valor informado é diferente do valor da nota selecionada"),
                        QStringLiteral("A nota não foi excluída"));
        return false;
    }
    auto *aguarde = new TfrmMSGAguarde(this);
    // The waiting window is freed by its own close(), so both the failure and the success path
    // have to call it, and the pointer must not be used afterwards.
    aguarde->setAttribute(Qt::WA_DeleteOnClose);
    aguarde->show();
    // Gives the waiting window a chance to be painted before the deletion blocks the event loop.
    QApplication::processEvents();
    try {
        Estoque::removerEntrada(m_conexao, entrada.cod);
    } catch (const std::exception &e) {
        aguarde->close();
        MostrarMensagem(QStringLiteral("A nota não foi excluída"), {}, registrarNoLog(e));
        return false;
    }
    // Shows the list without the deleted entry. aplicar() catches its own errors, so a failed
    // reading here still counts as a successful deletion.
    aplicar();
    aguarde->close();
    MostrarMensagem(QStringLiteral("Entrada excluída"));
    return true;
}

// Showing the window reads the list through aplicar(), which replaces whatever abrir() had loaded.
// What the user sees therefore follows Edit1 and the date fields, not m_sqlLista, m_sqlTotal and
// m_vend.
void TfrmConsEntradas::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    aplicar();
}

void TfrmConsEntradas::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F3) {
        aplicar();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Only stores the text; nothing is read until abrir() is called for qrTotal.
void TfrmConsEntradas::definirSql(const QString &consulta, const QString &sql)
{
    if (consulta == QLatin1String("qrPadrao"))
        m_sqlLista = sql;
    else if (consulta == QLatin1String("qrTotal"))
        m_sqlTotal = sql;
    else
        JanelaLancada::definirSql(consulta, sql);
}

// The slots of SQL2 serve as plain storage for query texts, whatever their names say: DeleteSQL
// returns the list query that aplicar() runs for one supplier, and InsertSQL and ModifySQL return
// the list and the total for all suppliers. RefreshSQL has no text here and gives an empty string.
QString TfrmConsEntradas::textoSlot(const QString &armazem, SlotSql slot) const
{
    if (armazem != QLatin1String("SQL2"))
        return JanelaLancada::textoSlot(armazem, slot);
    switch (slot) {
    case SlotSql::DeleteSQL: return QString::fromLatin1(Estoque::SqlEntradasFornecedor);
    case SlotSql::InsertSQL: return QString::fromLatin1(Estoque::SqlEntradasTodos);
    case SlotSql::ModifySQL: return QString::fromLatin1(Estoque::SqlTotalTodos);
    case SlotSql::RefreshSQL: break;
    }
    return {};
}

// The two queries share their parameters, so a value set for qrPadrao also serves qrTotal. The
// period goes into the date fields, because ler() takes it from there, and VEND waits in m_vend
// for abrir(). Names match in upper or lower case; an unknown name or a value of another type,
// such as a string for DI, is ignored.
void TfrmConsEntradas::definirParametro(const QString &consulta, const QString &nome, fb::Comando::Valor valor)
{
    if (consulta != QLatin1String("qrPadrao") && consulta != QLatin1String("qrTotal"))
        JanelaLancada::definirParametro(consulta, nome, valor);
    const QString n = nome.toUpper();
    if (n == QLatin1String("DI") && std::holds_alternative<QDate>(valor))
        DateEdit1->setText(std::get<QDate>(valor).toString(FormatoData));
    else if (n == QLatin1String("DF") && std::holds_alternative<QDate>(valor))
        DateEdit2->setText(std::get<QDate>(valor).toString(FormatoData));
    else if (n == QLatin1String("VEND") && std::holds_alternative<QString>(valor))
        m_vend = std::get<QString>(valor);
}

// Changes the supplier text without reading anything; the list follows at the next aplicar().
void TfrmConsEntradas::definirTexto(const QString &componente, const QString &texto)
{
    if (componente != QLatin1String("Edit1"))
        JanelaLancada::definirTexto(componente, texto);
    Edit1->setText(texto);
}

QString TfrmConsEntradas::texto(const QString &componente) const
{
    if (componente != QLatin1String("Edit1"))
        return JanelaLancada::texto(componente);
    return Edit1->text();
}

void TfrmConsEntradas::definirData(const QString &componente, const QDate &data)
{
    if (componente == QLatin1String("DateEdit1"))
        DateEdit1->setText(data.toString(FormatoData));
    else if (componente == QLatin1String("DateEdit2"))
        DateEdit2->setText(data.toString(FormatoData));
    else
        JanelaLancada::definirData(componente, data);
}

// Opening qrPadrao alone reads nothing. Both SQL texts, the period and VEND have to be set before
// qrTotal is opened, because that call runs the pair. The supplier comes from m_vend here, not
// from Edit1.
void TfrmConsEntradas::abrir(const QString &consulta)
{
    if (consulta != QLatin1String("qrPadrao") && consulta != QLatin1String("qrTotal"))
        JanelaLancada::abrir(consulta);
    // Both queries are read together, once both are set.
    if (consulta == QLatin1String("qrTotal"))
        ler(m_sqlLista, m_sqlTotal, m_vend);
}

void TfrmConsEntradas::visualizar()
{
    // The modal display triggers showEvent(), so the list is read once more at this point.
    ExibirModal(*this);
}

// Builds the window and loads the whole entry; nothing is read again while it is open. Database
// errors leave the constructor as exceptions, which detalhes() reports. A code that matches no
// entry gives blank fields and an empty grid.
TfrmDetEntrada::TfrmDetEntrada(fb::Conexao &conexao, const QString &entrada, QWidget *parent, const QString &caixa)
    : QDialog(parent), m_conexao(conexao), m_caixa(caixaDaEntrada(caixa))
{
    setObjectName(QStringLiteral("frmDetEntrada"));
    setWindowTitle(QStringLiteral("Corvantel - Detalhe das Entradas no estoque"));
    auto *v = new QVBoxLayout(this);
    auto *dados = new QGroupBox(QStringLiteral("Dados do Fornecedor"), this);
    auto *g = new QGridLayout(dados);
    edData = new QLineEdit(dados);
    edFornecedor = new QLineEdit(dados);
    edNome = new QLineEdit(dados);
    edChave = new QLineEdit(dados);
    for (QLineEdit *e : {edData, edFornecedor, edNome, edChave})
        e->setReadOnly(true);
    g->addWidget(new QLabel(QStringLiteral("Data"), dados), 0, 0);
    g->addWidget(edData, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Fornecedor"), dados), 0, 2);
    g->addWidget(edFornecedor, 0, 3);
    g->addWidget(edNome, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("Chave NF-e"), dados), 1, 0);
    g->addWidget(edChave, 1, 1, 1, 4);
    v->addWidget(dados);
    grade = novaGrade(this, {QStringLiteral("PRODUTO"), QStringLiteral("REFERÊNCIA"), QStringLiteral("DESCRIÇÃO"),
                             QStringLiteral("PREÇO"), QStringLiteral("QNT"), QStringLiteral("TOTAL")});
    grade->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    v->addWidget(grade, 1);
    auto *baixo = new QHBoxLayout;
    auto *qt = new QGroupBox(QStringLiteral("Quantidade de etiquetas"), this);
    auto *hq = new QHBoxLayout(qt);
    rbEntrada = new QRadioButton(QStringLiteral("Entrada"), qt);
    rbValorFixo = new QRadioButton(QStringLiteral("Valor fixo"), qt);
    rbEntrada->setChecked(true);
    auto *grupo = new QButtonGroup(this);
    grupo->addButton(rbEntrada);
    grupo->addButton(rbValorFixo);
    hq->addWidget(rbEntrada);
    hq->addWidget(rbValorFixo);
    baixo->addWidget(qt);
    baixo->addStretch(1);
    baixo->addWidget(new QLabel(QStringLiteral("Total:"), this));
    lbTotal = new QLabel(this);
    lbTotal->setMinimumWidth(120);
    lbTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    baixo->addWidget(lbTotal);
    v->addLayout(baixo);
    auto *b = new QHBoxLayout;
    btEtiquetas = new QPushButton(QStringLiteral("&Imprimir Etiquetas"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    b->addStretch(1);
    b->addWidget(btEtiquetas);
    b->addWidget(btFechar);
    v->addLayout(b);
    resize(760, 460);
    connect(btEtiquetas, &QPushButton::clicked, this, &TfrmDetEntrada::imprimirEtiquetas);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);

    // One read transaction serves both queries. Each inner block destroys its command before the
    // commit below.
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    {
        // The left join keeps the entry visible when its supplier is not in TBFORN; only the name
        // is then blank.
        fb::Comando c(t, QStringLiteral("SELECT E.DATA, E.FORNECEDOR, F.NOME, E.CHAVE_NFE, E.VALORLIQUIDO FROM TBENTRADAS E "
                                        "LEFT JOIN TBFORN F ON F.COD = E.FORNECEDOR WHERE E.COD = :COD"));
        c.definir(QStringLiteral("COD"), entrada);
        if (c.executarUmaLinha()) {
            const auto d = c.campo(0).dataOpt();
            edData->setText(d ? d->toString(FormatoData) : QString());
            edFornecedor->setText(c.campo(1).texto());
            edNome->setText(c.campo(2).texto());
            edChave->setText(c.campo(3).texto());
            // The total is the VALORLIQUIDO of the entry itself, not a sum of the lines in the
            // grid, so the two can differ.
            lbTotal->setText(rel::formatarNumero(c.campo(4).decimalOpt().value_or(Decimal()), Moeda));
        }
        c.fecharCursor();
    }
    {
        // Items whose product is not in TBPRODUTOS are still listed, with blank reference and
        // description. Ordering by ID gives the grid and m_itens a fixed sequence.
        fb::Comando c(t, QStringLiteral("SELECT D.PRODUTO, P.REFERENCIA, P.DESCRICAO, D.VALOR, D.QUANT, D.TOTAL "
                                        "FROM TBENTRADASDET D LEFT JOIN TBPRODUTOS P ON P.COD = D.PRODUTO "
                                        "WHERE D.ENTRADA = :COD ORDER BY D.ID"));
        c.definir(QStringLiteral("COD"), entrada);
        c.executar();
        while (c.proximo()) {
            const int r = grade->rowCount();
            grade->insertRow(r);
            const Decimal quant = c.campo(4).decimalOpt().value_or(Decimal());
            // The label quantity is kept as a Decimal apart from the grid, so printing does not
            // depend on the formatted cell text. A null quantity becomes a default Decimal.
            m_itens.append({c.campo(0).texto(), quant});
            celula(grade, r, 0, c.campo(0).texto());
            celula(grade, r, 1, c.campo(1).texto());
            celula(grade, r, 2, c.campo(2).texto());
            // Price and line total are read as floating point and brought to two places before
            // they are formatted.
            celula(grade, r, 3, rel::formatarNumero(Decimal::deDouble(c.campo(3).real(), 2), QStringLiteral("#,##0.00")), true);
            celula(grade, r, 4, numeroBRAte(quant, 4), true); // 9,192 kg, 0,3333 of a box
            celula(grade, r, 5, rel::formatarNumero(Decimal::deDouble(c.campo(5).real(), 2), QStringLiteral("#,##0.00")), true);
        }
    }
    t.commit();
}

// Hands all items of the entry to the printing, not just the selected row, along with whether
// "Valor fixo" is chosen. The label options are read again at each print, so a change made while
// the window is open takes effect.
void TfrmDetEntrada::imprimirEtiquetas()
{
    try {
        QList<ItemEtiqueta> itens;
        for (const auto &[produto, quant] : m_itens)
            itens.append({produto, quant});
        EtiquetasEstoque etiquetas;
        etiquetas.imprimirEntrada(m_conexao, lerOpcoesEtiqueta(m_conexao, m_caixa), itens, rbValorFixo->isChecked());
    } catch (const ErroEtiqueta &e) {
        MostrarMensagem(QStringLiteral("Não foi possível imprimir as etiquetas"), {}, e.mensagem());
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível imprimir as etiquetas"), e);
    }
}
