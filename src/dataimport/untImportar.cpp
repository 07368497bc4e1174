/*
 * Builds the import window and runs one import per button through the functions of ImportarDados.
 * Each import click hands rodar a small function; rodar reads the folder, disables the buttons,
 * calls that function with a log and a progress callback, enables the buttons again and reports
 * the result. The chosen folder is kept in Importar.ini, written by both the folder button and
 * rodar and read back when the window is built. The work runs inside the click handler, so the
 * window relies on the progress callbacks to let Qt repaint it.
 */
#include "dataimport/untImportar.h"

#include "dataimport/regras/ImportarDados.h"
#include "platform/Ambiente.h"
#include "shell/untRotinas.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QVBoxLayout>

std::optional<QString> escolherPastaImportacaoJanela(QString atual)
{
    const QString pasta = QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Pasta das tabelas"), atual);
    // Qt returns an empty string when the prompt is cancelled; nullopt lets the caller tell that
    // from a chosen folder.
    if (pasta.isEmpty())
        return std::nullopt;
    return pasta;
}

// Meant for a result whose completa is false. With ultimaLinhaGravada at 1500 the last text names
// row 1500 of the source; with 0 it says that no record was written.
void avisarImportacaoIncompleta(const ResultadoImportacao &r)
{
    MostrarMensagem(QStringLiteral("A importação não foi concluída"), r.erro,
                    r.ultimaLinhaGravada > 0
                        ? QStringLiteral("Gravados os registros até a linha %1 da origem").arg(r.ultimaLinhaGravada)
                        : QStringLiteral("Nenhum registro foi gravado"));
}

// btPastaClick calls this object and not the function, so that a test can answer without a dialog.
// It stays outside the unnamed namespace because the header declares it extern.
PontoModal<std::optional<QString>(QString)> pontoEscolherPastaImportacao{"EscolherPastaImportacao",
                                                                         escolherPastaImportacaoJanela};

namespace {

const QString StatusImportando = QStringLiteral("Importando dados. Aguarde...");

// The reader and both writers take the file name from here; they must also agree on the key
// "Paradox/Pasta".
QString arquivoLembranca() { return Ambiente::arquivoTrabalho(QStringLiteral("Importar.ini")); }

// Holds the wait cursor for the life of a scope. Qt stacks override cursors, so each set needs one
// matching restore, which the destructor gives however the scope is left.
struct Ampulheta {
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
};

} // namespace

QString TfrmImportar::pastaLembrada()
{
    // A missing file or key gives an invalid QVariant, whose toString() is empty.
    return QSettings(arquivoLembranca(), QSettings::IniFormat).value(QStringLiteral("Paradox/Pasta")).toString();
}

TfrmImportar::TfrmImportar(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmImportar"));
    setWindowTitle(QStringLiteral("Importação de Dados"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 0);

    auto *linhaPasta = new QHBoxLayout;
    linhaPasta->addWidget(new QLabel(QStringLiteral("Pasta das tabelas:"), this));
    edPasta = new QLineEdit(pastaLembrada(), this);
    edPasta->setObjectName(QStringLiteral("edPasta"));
    linhaPasta->addWidget(edPasta, 1);
    btPasta = new QPushButton(QStringLiteral("..."), this);
    btPasta->setObjectName(QStringLiteral("btPasta"));
    btPasta->setFixedWidth(32);
    linhaPasta->addWidget(btPasta);
    v->addLayout(linhaPasta);

    auto *grade = new QGridLayout;
    const auto botao = [this](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        // Inside a QDialog push buttons are auto-default, and Enter in a line edit could press
        // one; with this off, Enter cannot start an import.
        b->setAutoDefault(false);
        b->setMinimumHeight(30);
        return b;
    };
    btProdutos = botao("btProdutos", QStringLiteral("Importar Produtos"));
    btClientes = botao("btClientes", QStringLiteral("Importar Clientes"));
    btCrediario = botao("btCrediario", QStringLiteral("Importar Crediário"));
    btContaCorrente = botao("btContaCorrente", QStringLiteral("Importar Conta Corente"));
    btGrupos = botao("btGrupos", QStringLiteral("Importar Grupos"));
    btCaixa = botao("btCaixa", QStringLiteral("Importar Caixa"));
    grade->addWidget(btProdutos, 0, 0);
    grade->addWidget(btClientes, 0, 1);
    grade->addWidget(btCrediario, 0, 2);
    grade->addWidget(btContaCorrente, 1, 0);
    grade->addWidget(btGrupos, 1, 1);
    grade->addWidget(btCaixa, 1, 2);
    v->addLayout(grade);

    auto *faixa = new QHBoxLayout;
    faixa->addWidget(new QLabel(QStringLiteral("Clientes de:"), this));
    edDe = new QLineEdit(QStringLiteral("002409"), this);
    edDe->setObjectName(QStringLiteral("edDe"));
    faixa->addWidget(edDe);
    faixa->addWidget(new QLabel(QStringLiteral("até (exclusive):"), this));
    edAte = new QLineEdit(QStringLiteral("002409"), this);
    edAte->setObjectName(QStringLiteral("edAte"));
    faixa->addWidget(edAte);
    // Both bounds take at most six characters, the length of the preset "002409". They are handed
    // on as text, so leading zeros survive.
    for (QLineEdit *e : {edDe, edAte}) {
        e->setMaxLength(6);
        e->setFixedWidth(80);
    }
    faixa->addStretch(1);
    v->addLayout(faixa);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    v->addWidget(Memo1, 1);

    auto *rodape = new QHBoxLayout;
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // The range stays at Qt's default of 0 to 100 until the cash import sets its own.
    ProgressBar1->setValue(0);
    rodape->addWidget(ProgressBar1, 1);
    lbContador = new QLabel(this);
    lbContador->setObjectName(QStringLiteral("lbContador"));
    lbContador->setMinimumWidth(120);
    rodape->addWidget(lbContador);
    btFechar = botao("btFechar", QStringLiteral("Fechar"));
    rodape->addWidget(btFechar);
    v->addLayout(rodape);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    v->addWidget(StatusBar1);

    connect(btPasta, &QPushButton::clicked, this, &TfrmImportar::btPastaClick);
    connect(btProdutos, &QPushButton::clicked, this, &TfrmImportar::btProdutosClick);
    connect(btClientes, &QPushButton::clicked, this, &TfrmImportar::btClientesClick);
    connect(btCrediario, &QPushButton::clicked, this, &TfrmImportar::btCrediarioClick);
    connect(btContaCorrente, &QPushButton::clicked, this, &TfrmImportar::btContaCorrenteClick);
    connect(btGrupos, &QPushButton::clicked, this, &TfrmImportar::btGruposClick);
    connect(btCaixa, &QPushButton::clicked, this, &TfrmImportar::btCaixaClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    resize(560, 420);
}

void TfrmImportar::btPastaClick()
{
    // The folder now in the field is where the prompt starts. A cancel leaves both the field and
    // the remembered folder as they were.
    const auto pasta = pontoEscolherPastaImportacao(edPasta->text());
    if (!pasta)
        return;
    edPasta->setText(*pasta);
    QSettings(arquivoLembranca(), QSettings::IniFormat).setValue(QStringLiteral("Paradox/Pasta"), *pasta);
}

void TfrmImportar::registrar(const QString &linha)
{
    Memo1->appendPlainText(linha);
}

// The common frame of the six imports. Importar is called with the folder, the log and the
// progress callback and must return a ResultadoImportacao. The template is defined in this source
// file because its callers are here too; a call from another source file would not link.
template<typename Importar>
void TfrmImportar::rodar(Importar importar, Status status)
{
    const QString pasta = edPasta->text().trimmed();
    // A folder typed by hand never passes through btPastaClick, so it is remembered here. An empty
    // field does not overwrite the folder stored earlier, but the import is still called with the
    // empty text.
    if (!pasta.isEmpty())
        QSettings(arquivoLembranca(), QSettings::IniFormat).setValue(QStringLiteral("Paradox/Pasta"), pasta);
    // The folder and close buttons are held off too, so that neither can be pressed while the
    // import is using this window.
    const QList<QPushButton *> botoes{btPasta, btProdutos, btClientes, btCrediario, btContaCorrente, btGrupos, btCaixa, btFechar};
    for (QPushButton *b : botoes)
        b->setEnabled(false);
    ResultadoImportacao r;
    {
        // The inner scope ends before any message is shown, so the user answers it with the normal
        // cursor.
        Ampulheta a;
        const auto log = [this](const QString &l) { registrar(l); };
        const auto progresso = [this, status](int n, int total) {
            // Tied to the first row, so a run that never reports row 1 does not show the text.
            // Status::Omitir suppresses only this message; "Concluído" still appears at the end.
            if (n == 1 && status == Status::Mostrar)
                StatusBar1->showMessage(StatusImportando);
            // Processing events for every row would slow the run. With 1200 rows it happens at
            // 500, 1000 and 1200; the second test catches a total that is not a multiple of 500.
            // User input is excluded so that no click is handled in the middle of an import.
            if (n % 500 == 0 || n == total)
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        r = importar(pasta, log, progresso);
    }
    for (QPushButton *b : botoes)
        b->setEnabled(true);
    // An incomplete run ends with the warning and reaches neither the full bar nor "Concluído".
    if (!r.completa) {
        avisarImportacaoIncompleta(r);
        return;
    }
    // Jumping to the maximum fills the bar whatever range is in force: 100 by default, or the row
    // count left by a cash import.
    ProgressBar1->setValue(ProgressBar1->maximum());
    StatusBar1->showMessage(QStringLiteral("Concluído"));
}

void TfrmImportar::btProdutosClick()
{
    rodar([this](const QString &pasta, const auto &log, const auto &progresso) {
        return ImportarDados::produtos(m_conexao, pasta, log, progresso);
    }, Status::Mostrar);
}

void TfrmImportar::btClientesClick()
{
    // Both bounds are read before rodar starts and captured by value, so the run keeps the values
    // present at the click.
    const QString de = edDe->text();
    const QString ate = edAte->text();
    rodar([this, de, ate](const QString &pasta, const auto &log, const auto &progresso) {
        return ImportarDados::clientes(m_conexao, pasta, de, ate, log, progresso);
    }, Status::Mostrar);
}

void TfrmImportar::btCrediarioClick()
{
    rodar([this](const QString &pasta, const auto &log, const auto &progresso) {
        // The credit import is the one that passes Status::Omitir, so its first row leaves the
        // status bar alone.
        return ImportarDados::crediario(m_conexao, pasta, log, progresso);
    }, Status::Omitir);
}

void TfrmImportar::btContaCorrenteClick()
{
    rodar([this](const QString &pasta, const auto &log, const auto &progresso) {
        return ImportarDados::contaCorrente(m_conexao, pasta, log, progresso);
    }, Status::Mostrar);
}

void TfrmImportar::btGruposClick()
{
    rodar([this](const QString &pasta, const auto &log, const auto &progresso) {
        return ImportarDados::grupos(m_conexao, pasta, log, progresso);
    }, Status::Mostrar);
}

void TfrmImportar::btCaixaClick()
{
    // The third parameter is left unnamed because rodar's progress callback is replaced by the one
    // below. That one shows the status text itself, so the Status given to rodar does not affect
    // this import.
    rodar([this](const QString &pasta, const auto &log, const auto &) {
        // The cash import counts its rows on the bar and the label, every 500 rows.
        const auto progresso = [this](int n, int total) {
            if (n == 1) {
                StatusBar1->showMessage(StatusImportando);
                // A range of 0 to 0 would make Qt draw a busy indicator, hence the minimum of 1.
                // The range must be set before the value, as QProgressBar ignores values outside
                // it.
                ProgressBar1->setRange(0, std::max(total, 1));
                ProgressBar1->setValue(0);
                lbContador->setText(QStringLiteral("0 de %1").arg(total));
            }
            // With 1200 rows the label reads "500 de 1200", "1000 de 1200" and "1200 de 1200",
            // each painted by the processEvents call that follows.
            if (n % 500 == 0 || n == total) {
                ProgressBar1->setValue(n);
                lbContador->setText(QStringLiteral("%1 de %2").arg(n).arg(total));
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        };
        return ImportarDados::caixa(m_conexao, pasta, log, progresso);
    }, Status::Mostrar);
}
