#include "stock/untImportarXML.h"

#include "platform/Ambiente.h"
#include "platform/FormatoBR.h"
#include "shell/Controles.h"
#include "shell/GradeSombreada.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untGradientGauge.h"
#include "shell/untPesquisa.h"
#include "shell/untRotinas.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using estoque::ErroImportacao;

std::optional<QString> selecionarArquivoNFeJanela(QString titulo, QString extensao, QString filtro)
{
    QFileDialog d(nullptr, titulo);
    // The filter's pairs "text|pattern" become Qt's "text (pattern)" entries.
    QStringList filtros;
    const QStringList partes = filtro.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < partes.size(); i += 2)
        filtros << partes[i];
    d.setNameFilters(filtros);
    d.setDefaultSuffix(extensao.section(QLatin1Char('.'), -1));
    d.setFileMode(QFileDialog::ExistingFile);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return std::nullopt;
    return d.selectedFiles().first();
}

PontoModal<std::optional<QString>(QString, QString, QString)> pontoSelecionarArquivoNFe{"SelecionarArquivoNFe",
                                                                                         selecionarArquivoNFeJanela};

namespace {

const QString TextoFechar = QStringLiteral("&Fechar [ESC]");
const QString TextoCancelar = QStringLiteral("&Cancelar [ESC]");
// Light red of the margin box when the margin is missing (Windows colour $C6C7FF).
const QColor CorFaltaMargem = corDeWindows(13027327);

QString texto(const Decimal &v) { return formatarN(v, 0, 2).trimmed(); }
QString texto(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

} // namespace

TfrmImportarXML::TfrmImportarXML(QWidget *parent) : TfrmImportarXML(dmDados->BDCorvantel, parent) {}

TfrmImportarXML::TfrmImportarXML(fb::Conexao &conexao, QWidget *parent)
    : QDialog(parent), m_conexao(conexao), m_importacao(conexao)
{
    setObjectName(QStringLiteral("frmImportarXML"));
    setWindowTitle(QStringLiteral("Corvantel - Entrada de produtos - Importar XML"));
    montarJanela();
    estadoPendente(false);
}

TfrmImportarXML::~TfrmImportarXML() = default;

void TfrmImportarXML::montarJanela()
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    v->addWidget(criarTitulo(this, QStringLiteral("Entrada no estoque - Importar do XML"), QColor(0, 0, 255),
                             QColor(0, 0, 128)));

    // Header strip: what the note says, read-only.
    auto *faixa = new QGridLayout;
    faixa->setHorizontalSpacing(8);
    faixa->setVerticalSpacing(2);
    auto campoFaixa = [this, faixa](int coluna, const QString &rotulo, int largura) {
        QLineEdit *e = campoDeFormulario(this, false);
        if (largura)
            e->setMinimumWidth(largura);
        faixa->addWidget(new QLabel(rotulo, this), 0, coluna);
        faixa->addWidget(e, 1, coluna);
        return e;
    };
    edNumNota = campoFaixa(0, QStringLiteral("Num. da Nota:"), 90);
    edEmissao = campoFaixa(1, QStringLiteral("Emissao:"), 80);
    edSerie = campoFaixa(2, QStringLiteral("Série NF:"), 50);
    edSerie->setMaximumWidth(70);
    edNumNota->setMaximumWidth(110);
    edEmissao->setMaximumWidth(100);
    edChave = campoFaixa(3, QStringLiteral("Cheve da NF-e:"), 380);
    edValorNF = campoFaixa(4, QStringLiteral("Valor Total NF:"), 100);
    edValorNF->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edValorNF->setMaximumWidth(140);
    btAbrir = new QPushButton(QStringLiteral("Abir XML..."), this);
    btAbrir->setObjectName(QStringLiteral("btAbrir"));
    faixa->addWidget(btAbrir, 1, 5);
    v->addLayout(faixa);

    auto *grupo = new QGroupBox(QStringLiteral(" Destinação dos itens da nota "), this);
    auto *gl = new QHBoxLayout(grupo);
    const char *const destinos[] = {"Revenda", "Materia Prima", "Uso/Consumo", "Imobilizado"};
    for (int i = 0; i < 4; ++i) {
        rgDestinacao[i] = new QRadioButton(QString::fromUtf8(destinos[i]), grupo);
        gl->addWidget(rgDestinacao[i]);
        // The group is bound to the staged headers: a new choice is what the save writes.
        connect(rgDestinacao[i], &QRadioButton::toggled, this, [this, i](bool marcado) {
            if (marcado)
                for (auto &n : m_importacao.notas())
                    n.cabecalho.DESTINACAO = i + 1;
        });
    }
    gl->addStretch(1);
    v->addWidget(grupo);

    paginas = new QTabWidget(this);
    auto *preco = new QWidget;
    auto *pv = new QVBoxLayout(preco);
    auto *pl = new QHBoxLayout;
    pv->addLayout(pl);
    pv->addStretch(1);
    ceMargem = new QDoubleSpinBox(preco);
    ceMargem->setObjectName(QStringLiteral("ceMargem"));
    ceMargem->setLocale(QLocale::c());
    ceMargem->setDecimals(2);
    ceMargem->setRange(0, 99999.99);
    ceMargem->setSuffix(QStringLiteral("%"));
    ceMargem->setButtonSymbols(QAbstractSpinBox::NoButtons);
    ceMargem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ceMargem->installEventFilter(this);
    chkMargem = new QCheckBox(QStringLiteral("Margem"), preco);
    chkMargem->setToolTip(QStringLiteral("Aplica a margem informada para todos os itens da nota"));
    xbDesconto = new QCheckBox(QStringLiteral("Ignorar descontos no custo"), preco);
    chk1 = new QCheckBox(QStringLiteral("Apenas em novos itens"), preco);
    pl->addWidget(ceMargem);
    pl->addWidget(chkMargem);
    pl->addWidget(xbDesconto);
    pl->addWidget(chk1);
    pl->addStretch(1);
    paginas->addTab(preco, QStringLiteral("Preço de venda"));

    auto *arredondar = new QWidget;
    auto *av = new QVBoxLayout(arredondar);
    auto *al = new QHBoxLayout;
    av->addLayout(al);
    av->addStretch(1);
    const char *const escolhas[] = {"Não Arredondar", "Interiro regra ABNT", "Inteiro superior", "Inteiro Inferior",
                                    "x.99", "Decimal ABNT", "x.x9"};
    for (int i = 0; i < 7; ++i) {
        rgArredondar[i] = new QRadioButton(QString::fromUtf8(escolhas[i]), arredondar);
        al->addWidget(rgArredondar[i]);
    }
    rgArredondar[0]->setChecked(true);
    al->addStretch(1);
    paginas->addTab(arredondar, QStringLiteral("Arredondar"));

    auto *detalhes = new QWidget;
    auto *dl = new QVBoxLayout(detalhes);
    grdItens = new QTableView(detalhes);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    auto *modelo = new QStandardItemModel(0, 6, grdItens);
    modelo->setHorizontalHeaderLabels({QStringLiteral("Item"), QStringLiteral("Produto"), QStringLiteral("Descrição"),
                                       QStringLiteral("CFOP"), QStringLiteral("Quant."), QStringLiteral("Custo")});
    grdItens->setModel(modelo);
    grdItens->horizontalHeader()->setStretchLastSection(true);
    grdItens->verticalHeader()->setDefaultSectionSize(22);
    grdItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sombrearLinhas(grdItens, CorCreme);
    dl->addWidget(grdItens);
    paginas->addTab(detalhes, QStringLiteral("Detalhes"));

    auto *info = new QWidget;
    auto *il = new QGridLayout(info);
    const char *const rotulos[] = {"Num. da Nota:", "Emissao:",       "Entrada:",       "Cheve da NF-e:",
                                   "Série NF:",     "TOTAL produtos:", "Base ICMS:",     "Valor ICMS:",
                                   "Base ICMS ST:", "Valor ICMS ST:", "Valor do IPI:",  "Outras desp.:",
                                   "Descontos:",    "Qtd. Itens:",    "Valor Frete:",   "Valor Total NF:"};
    for (int i = 0; i < 16; ++i) {
        QLineEdit *e = campoDeFormulario(info, false);
        const QString r = QString::fromUtf8(rotulos[i]);
        il->addWidget(new QLabel(r, info), (i / 4) * 2, i % 4);
        il->addWidget(e, (i / 4) * 2 + 1, i % 4);
        m_informacoes.append({r, e});
    }
    il->setRowStretch(8, 1);
    paginas->addTab(info, QStringLiteral("Informações da noata"));
    v->addWidget(paginas, 1);

    auto *botoes = new QHBoxLayout;
    auto *status = new QVBoxLayout;
    for (const char *s : {"[ F1 ] - Detahes do item", "[ F4 ] - Alterar Descricção", "[ F9 ] - Alterar Unidades",
                          "PageUp - Item anteior", "PageDown - Próximo item"})
        status->addWidget(new QLabel(QString::fromUtf8(s), this));
    botoes->addLayout(status);
    botoes->addStretch(1);
    btGravar = new QPushButton(QStringLiteral("Gravar [F10]"), this);
    btGravar->setObjectName(QStringLiteral("btGravar"));
    btCancelar = new QPushButton(TextoFechar, this);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    for (QPushButton *b : {btGravar, btCancelar}) {
        b->setMinimumSize(130, 32);
        b->setAutoDefault(false);
        botoes->addWidget(b, 0, Qt::AlignBottom);
    }
    btAbrir->setAutoDefault(false);
    v->addLayout(botoes);

    connect(btAbrir, &QPushButton::clicked, this, &TfrmImportarXML::btAbrirClick);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmImportarXML::btCancelarClick);
    resize(980, 620);
}

QLineEdit *TfrmImportarXML::campoInformacao(const QString &rotulo) const
{
    for (const auto &[r, e] : m_informacoes)
        if (r == rotulo)
            return e;
    return nullptr;
}

bool TfrmImportarXML::pendente() const { return btCancelar->text() == TextoCancelar; }

void TfrmImportarXML::estadoPendente(bool sim)
{
    btGravar->setEnabled(sim);
    btAbrir->setEnabled(!sim);
    btCancelar->setText(sim ? TextoCancelar : TextoFechar);
}

void TfrmImportarXML::mostrarCabecalho()
{
    estoque::CabecalhoEntrada c;
    if (!m_importacao.notas().empty())
        c = m_importacao.notas().back().cabecalho;
    const bool tem = !c.COD.isEmpty();
    auto valor = [tem](const Decimal &d) { return tem ? texto(d) : QString(); };
    edNumNota->setText(c.DOCUMENTO);
    edEmissao->setText(texto(c.DATA_EMISSAO));
    edSerie->setText(c.SERIE);
    edChave->setText(c.CHAVE_NFE);
    edChave->setCursorPosition(0);
    edValorNF->setText(valor(c.VALOR));
    const std::pair<const char *, QString> valores[] = {
        {"Num. da Nota:", c.DOCUMENTO},          {"Emissao:", texto(c.DATA_EMISSAO)},
        {"Entrada:", texto(c.DATA)},             {"Cheve da NF-e:", c.CHAVE_NFE},
        {"Série NF:", c.SERIE},                  {"TOTAL produtos:", valor(c.VALORLIQUIDO)},
        {"Base ICMS:", valor(c.BASE_ICMS)},      {"Valor ICMS:", valor(c.VALOR_ICMS)},
        {"Base ICMS ST:", valor(c.BASECALCULO)}, {"Valor ICMS ST:", valor(c.VALOR_ICMS_ST)},
        {"Valor do IPI:", valor(c.VALOR_IPI)},   {"Outras desp.:", valor(c.OUTRAS_DESP)},
        {"Descontos:", valor(c.DESCONTO)},       {"Qtd. Itens:", QString()},
        {"Valor Frete:", valor(c.VALOR_FRETE)},  {"Valor Total NF:", valor(c.VALOR)},
    };
    for (const auto &[r, v] : valores) {
        campoInformacao(QString::fromUtf8(r))->setText(v);
        campoInformacao(QString::fromUtf8(r))->setCursorPosition(0);
    }
    for (int i = 0; i < 4; ++i)
        rgDestinacao[i]->setChecked(tem && c.DESTINACAO == i + 1);
}

void TfrmImportarXML::btAbrirClick()
{
    if (!btAbrir->isEnabled())
        return;
    if (chkMargem->isChecked() && ceMargem->value() == 0) {
        MostrarMensagem(QStringLiteral("Defina a margem de lucro a ser aplicada nos produtos"));
        ceMargem->setFocus();
        QPalette p = ceMargem->palette();
        p.setColor(QPalette::Base, CorFaltaMargem);
        ceMargem->setPalette(p);
        return;
    }
    const QString resposta = PedirTexto(QStringLiteral("Informe a destinação da mercadoria"),
                                        QStringLiteral("Destinação: 1 - Revenda, 2-Materia Prima, 3 - Uso e Consumo, 4 - Imobilizado"),
                                        QStringLiteral("1"), QStringLiteral("Corvantel - Pesquisa"));
    bool numero = false;
    const int destinacao = resposta.trimmed().toInt(&numero);
    if (!numero || destinacao < 1 || destinacao > 4) {
        MostrarMensagem(QStringLiteral("Escolha uma opção válida"));
        return;
    }
    const std::optional<QString> arquivo = pontoSelecionarArquivoNFe(
        QStringLiteral("Selecione a NFE"), QStringLiteral("*-nfe.XML"),
        QStringLiteral("Arquivos NFE (*.XML)|*.XML|Arquivos TXT (*.TXT)|*.TXT|Todos os Arquivos (*.*)|*.*"));
    if (!arquivo || arquivo->isEmpty())
        return;

    estadoPendente(true);
    rgDestinacao[destinacao - 1]->setChecked(true);
    try {
        const auto r = m_importacao.abrir(*arquivo, destinacao, Ambiente::hoje());
        mostrarCabecalho();
        if (r.recusada) {
            MostrarMensagem(r.mensagem);
            btAbrir->setEnabled(true);
        }
    } catch (const ErroImportacao &e) {
        mostrarCabecalho();
        if (e.mensagem() == estoque::MsgArquivoInvalido) {
            MostrarAtencao(e.mensagem());
        } else {
            if (e.mensagem() != estoque::MsgSemMunicipio)
                registrarNoLog(e); // the TXT reader's own message
            MostrarMensagem(e.mensagem());
        }
    } catch (const std::exception &e) {
        // A database error: logged and shown; nothing was written.
        mostrarCabecalho();
        avisarErro(windowTitle(), e);
    }
}

void TfrmImportarXML::btCancelarClick()
{
    if (!pendente()) {
        m_fechando = true;
        accept();
        return;
    }
    if (MostrarMensagem(QStringLiteral("Cancelar o cancelamento?"), {}, {}, TipoMensagem::Pergunta, BotaoPadrao::Sim) != mrSim)
        return;
    // Only what this import staged is dropped; no other window's work is touched.
    m_importacao.cancelar();
    mostrarCabecalho();
    estadoPendente(false);
    m_fechando = true;
    accept();
}

bool TfrmImportarXML::FormKeyDown(int tecla)
{
    switch (tecla) {
    case Qt::Key_F2:
        if (!btGravar->isEnabled()) {
            btAbrirClick();
            return true;
        }
        return false;
    case Qt::Key_Escape:
        if (btCancelar->isEnabled())
            btCancelarClick();
        return true;
    default:
        return false;
    }
}

void TfrmImportarXML::keyPressEvent(QKeyEvent *e)
{
    if (e->modifiers() == Qt::NoModifier && FormKeyDown(e->key()))
        return;
    QDialog::keyPressEvent(e);
}

void TfrmImportarXML::reject()
{
    FormKeyDown(Qt::Key_Escape);
}

void TfrmImportarXML::closeEvent(QCloseEvent *e)
{
    if (pendente() && !m_fechando) {
        MostrarMensagem(QStringLiteral("ATENÇÃO"), QStringLiteral("Grave ou cancela a entrada antes de fechar a janela"));
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

bool TfrmImportarXML::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == ceMargem && evento->type() == QEvent::FocusOut) {
        QPalette p = ceMargem->palette();
        p.setColor(QPalette::Base, Cores::infoTip());
        ceMargem->setPalette(p);
    }
    return QDialog::eventFilter(objeto, evento);
}
