/*
 * Builds the whole NF-e management window in its constructor: a tab with the notes' filter, grid,
 * answer views and action buttons, and a tab of settings fields. The buttons come from one local
 * function that disables them and records them in m_acoes, which acoes() hands out. No signal is
 * connected here and no data are loaded, so the window is a static layout whose widgets belong to
 * Qt's parent tree.
 */
#include "nfe/untGerenciarNFE.h"

#include "platform/Ambiente.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

TfrmGerenciarNFE::TfrmGerenciarNFE(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGerenciarNFE"));
    setWindowTitle(QStringLiteral("Corvantel - Gerenciar NFe"));
    auto *v = new QVBoxLayout(this);
    pcPrincipal = new QTabWidget(this);
    pcPrincipal->setObjectName(QStringLiteral("pcPrincipal"));

    // Action buttons must be made here to be disabled and listed in m_acoes: "Mostrar" and the
    // fifteen of the lower tabs. Without autoDefault, Enter in the dialog does not pick one of
    // them.
    const auto acao = [this](QWidget *pai, const QString &legenda) {
        auto *b = new QPushButton(legenda, pai);
        b->setEnabled(false);
        b->setAutoDefault(false);
        m_acoes << b;
        return b;
    };

    // "Gerenciar NF-e"
    auto *gerenciar = new QWidget;
    auto *gv = new QVBoxLayout(gerenciar);
    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Exibir notas emitidas a partidr de: "), gerenciar));
    edDataInicial = new QDateEdit(Ambiente::hoje(), gerenciar);
    edDataInicial->setObjectName(QStringLiteral("edDataInicial"));
    edDataInicial->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edDataInicial->setCalendarPopup(true);
    filtro->addWidget(edDataInicial);
    btMostrar = acao(gerenciar, QStringLiteral("Mostrar"));
    btMostrar->setObjectName(QStringLiteral("btMostrar"));
    filtro->addWidget(btMostrar);
    filtro->addStretch(1);
    gv->addLayout(filtro);
    // Starts with no rows, and nothing in the constructor adds one. Column 2, the customer, takes
    // the spare width.
    grdNotas = new QTableWidget(0, 6, gerenciar);
    grdNotas->setObjectName(QStringLiteral("grdNotas"));
    grdNotas->setHorizontalHeaderLabels({QStringLiteral("Número"), QStringLiteral("Emissão"), QStringLiteral("Cliente"),
                                         QStringLiteral("Total"), QStringLiteral("Chave"), QStringLiteral("Protocolo")});
    grdNotas->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    grdNotas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gv->addWidget(grdNotas, 1);

    pcRespostas = new QTabWidget(gerenciar);
    for (const char *pagina : {"Resposta", "Log", "Dados"}) {
        // Made without a parent; addTab and insertTab give the page to the tab widget, which then
        // owns it.
        auto *texto = new QPlainTextEdit;
        texto->setReadOnly(true);
        pcRespostas->addTab(texto, QString::fromUtf8(pagina));
    }
    // The loop left Resposta, Log, Dados. Inserting at 2 and then at 3 gives Resposta, Log,
    // Árvore, WebService, Dados, so the order of these two insertions matters.
    pcRespostas->insertTab(2, new QTreeWidget, QStringLiteral("Árvore"));
    auto *ws = new QPlainTextEdit;
    ws->setReadOnly(true);
    pcRespostas->insertTab(3, ws, QStringLiteral("WebService"));
    pcRespostas->setMaximumHeight(160);
    gv->addWidget(pcRespostas);

    pcAcoes = new QTabWidget(gerenciar);
    // One entry per tab with its buttons' captions. The captions have accents and are plain char
    // strings, so they are converted with fromUtf8.
    const std::pair<const char *, std::vector<const char *>> abas[] = {
        {"Enviar", {"Gerar NF-e", "Enviar NF-e", "Imprimir DANFE", "Enviar por e-mail"}},
        {"Consultas", {"Status do serviço", "Consultar NF-e", "Consultar cadastro"}},
        {"Manutenção", {"Cancelar NF-e", "Inutilizar numeração", "Carta de correção"}},
        {"Ferramentas", {"Importar XML", "Validar XML", "Assinar XML"}},
        {"Desenvolvimento", {"Gerar XML", "Ler arquivo de retorno"}},
    };
    for (const auto &[titulo, botoes] : abas) {
        auto *pagina = new QWidget;
        auto *pl = new QHBoxLayout(pagina);
        for (const char *b : botoes)
            pl->addWidget(acao(pagina, QString::fromUtf8(b)));
        pl->addStretch(1);
        pcAcoes->addTab(pagina, QString::fromUtf8(titulo));
    }
    gv->addWidget(pcAcoes);
    pcPrincipal->addTab(gerenciar, QStringLiteral("Gerenciar NF-e"));

    // "Configurações": shown only; nothing is read or kept from here.
    auto *config = new QWidget;
    auto *cv = new QVBoxLayout(config);
    const std::pair<const char *, std::vector<const char *>> grupos[] = {
        {"Certificado", {"Caminho", "Senha", "Número de série"}},
        {"Geral", {"Pasta dos arquivos", "Forma de emissão", "Logomarca"}},
        {"WebService", {"UF", "Ambiente", "Proxy"}},
    };
    for (const auto &[titulo, campos] : grupos) {
        auto *g = new QGroupBox(QString::fromUtf8(titulo), config);
        auto *gl = new QGridLayout(g);
        int linha = 0;
        for (const char *c : campos) {
            gl->addWidget(new QLabel(QString::fromUtf8(c), g), linha, 0);
            auto *e = new QLineEdit(g);
            e->setEnabled(false);
            // The row advances only after the field is placed, so label and field share it.
            gl->addWidget(e, linha++, 1);
        }
        cv->addWidget(g);
    }
    cv->addStretch(1);
    pcPrincipal->addTab(config, QStringLiteral("Configurações"));
    v->addWidget(pcPrincipal, 1);
    resize(900, 620);
}
