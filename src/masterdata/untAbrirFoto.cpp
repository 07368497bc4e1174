/*
 * Lets the user pick a picture from disk or take one from a capture source, and keeps the chosen
 * path in one string shared by the whole program. A click in the file list and a capture both end
 * by writing that string; the save button just checks it and accepts the dialog. The caller sets
 * `baseCaptura` and the folder before showing the window, then looks at the dialog result before
 * reading the path.
 */
#include "masterdata/untAbrirFoto.h"

#include "platform/Ambiente.h"
#include "shell/CapturaFoto.h"
#include "shell/untRotinas.h"

#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString SemFoto = QStringLiteral("semfoto");

// Hands out a writable reference, so the window reads and assigns the choice through the same
// function. The string lives as long as the program, so a second window starts with the path
// chosen in the first.
QString &escolhido()
{
    static QString arquivo = SemFoto;
    return arquivo;
}

// Scales to the label's current size, which is why both preview labels have a fixed size. The
// proportions are kept: an 800x600 picture in the 320x260 label becomes 320x240.
void mostrarImagem(QLabel *rotulo, const QImage &img)
{
    rotulo->setPixmap(QPixmap::fromImage(img.scaled(rotulo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

} // namespace

QString TfrmAbrirFoto::arquivoEscolhido() { return escolhido(); }
void TfrmAbrirFoto::reiniciarEscolha() { escolhido() = SemFoto; }

TfrmAbrirFoto::TfrmAbrirFoto(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbrirFoto"));
    setWindowTitle(QStringLiteral("Corvantel - Abrir foto"));
    auto *v = new QVBoxLayout(this);
    paginas = new QTabWidget(this);
    v->addWidget(paginas);

    auto *pgArquivo = new QWidget;
    auto *h = new QHBoxLayout(pgArquivo);
    auto *listas = new QVBoxLayout;
    m_pastas = new QFileSystemModel(this);
    m_pastas->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_pastas->setRootPath(QStringLiteral("/"));
    Dir = new QTreeView(pgArquivo);
    Dir->setObjectName(QStringLiteral("Dir"));
    Dir->setModel(m_pastas);
    for (int c = 1; c < m_pastas->columnCount(); ++c)
        Dir->hideColumn(c);
    Dir->setHeaderHidden(true);
    m_arquivos = new QFileSystemModel(this);
    m_arquivos->setFilter(QDir::Files);
    m_arquivos->setNameFilters({QStringLiteral("*.bmp"), QStringLiteral("*.jpg")});
    // With this off, files that match neither pattern are hidden; by default the model would show
    // them greyed out.
    m_arquivos->setNameFilterDisables(false);
    Files = new QListView(pgArquivo);
    Files->setObjectName(QStringLiteral("Files"));
    Files->setModel(m_arquivos);
    listas->addWidget(Dir, 3);
    listas->addWidget(Files, 2);
    h->addLayout(listas, 1);
    foto = new QLabel(pgArquivo);
    foto->setObjectName(QStringLiteral("foto"));
    foto->setFixedSize(240, 260);
    foto->setFrameShape(QFrame::Box);
    foto->setAlignment(Qt::AlignCenter);
    h->addWidget(foto);
    paginas->addTab(pgArquivo, QStringLiteral("Abrir do arquivo"));

    auto *pgCam = new QWidget;
    auto *hc = new QVBoxLayout(pgCam);
    Cam = new QLabel(pgCam);
    Cam->setObjectName(QStringLiteral("Cam"));
    Cam->setFixedSize(320, 260);
    Cam->setFrameShape(QFrame::Box);
    Cam->setAlignment(Qt::AlignCenter);
    // A QLabel has no clicked signal, so the event filter turns a mouse press on it into a new
    // capture.
    Cam->installEventFilter(this);
    hc->addWidget(Cam, 0, Qt::AlignCenter);
    paginas->addTab(pgCam, QStringLiteral("Capturar da WebCam"));

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    botoes->addWidget(btSalvar);
    botoes->addWidget(btCancelar);
    v->addLayout(botoes);

    connect(Dir, &QTreeView::clicked, this, [this](const QModelIndex &i) {
        const QString pasta = m_pastas->filePath(i);
        // The clicked index belongs to the folder model and means nothing to `Files`.
        // `setRootPath` returns the matching index in the file model.
        Files->setRootIndex(m_arquivos->setRootPath(pasta));
    });
    connect(Files, &QListView::clicked, this,
            [this](const QModelIndex &i) { escolherArquivo(m_arquivos->filePath(i)); });
    connect(paginas, &QTabWidget::currentChanged, this, &TfrmAbrirFoto::paginaMudou);
    connect(btSalvar, &QPushButton::clicked, this, &TfrmAbrirFoto::btSalvarClick);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Needs both models and both views, so it runs last; a later call by the opener replaces this
    // starting folder.
    definirPasta(Ambiente::pastaPrograma());
    resize(620, 400);
}

void TfrmAbrirFoto::definirPasta(const QString &pasta)
{
    QString p = pasta;
    // The empty path needs its own test, because QDir takes it as the current directory, which
    // exists.
    if (p.isEmpty() || !QDir(p).exists())
        p = Ambiente::pastaPrograma();
    const QModelIndex i = m_pastas->index(p);
    Dir->setCurrentIndex(i);
    Dir->scrollTo(i);
    Files->setRootIndex(m_arquivos->setRootPath(p));
}

bool TfrmAbrirFoto::escolherArquivo(const QString &caminho)
{
    QImage img;
    // An unreadable file returns before anything changes, so the earlier preview and choice stay.
    if (!img.load(caminho))
        return false;
    mostrarImagem(foto, img);
    escolhido() = caminho;
    return true;
}

bool TfrmAbrirFoto::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == Cam && evento->type() == QEvent::MouseButtonPress) {
        capturar();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmAbrirFoto::habilitarListas(bool sim)
{
    Dir->setEnabled(sim);
    Files->setEnabled(sim);
}

void TfrmAbrirFoto::paginaMudou(int indice)
{
    // Page 0 holds the lists and page 1 the camera, in the order the tabs were added. Entering the
    // camera page starts a capture at once.
    habilitarListas(indice == 0);
    if (indice == 1)
        capturar();
}

void TfrmAbrirFoto::capturar()
{
    habilitarListas(false);
    auto fonte = novaFonteCaptura();
    if (!fonte->disponivel()) {
        MostrarAtencao(QStringLiteral("Twain not installed"));
        return;
    }
    const auto escolha = pontoEscolherFonte(fonte->fontes());
    std::optional<QImage> img;
    // When no source is picked, `img` stays empty and ends in the same message as a failed
    // capture.
    if (escolha)
        img = fonte->capturar(*escolha);
    if (!img || img->isNull()) {
        MostrarAtencao(QStringLiteral("Foto  não capturada"));
        return;
    }
    const QString arquivo = baseCaptura + QStringLiteral(".bmp");
    // The picture is written before it is shown or chosen, so a failed write leaves the previous
    // choice in place. The name depends on `baseCaptura` alone, so each capture replaces the last
    // one.
    if (!img->save(arquivo, "BMP")) {
        MostrarAtencao(QStringLiteral("Foto  não capturada"));
        return;
    }
    mostrarImagem(Cam, *img);
    escolhido() = arquivo;
}

void TfrmAbrirFoto::btSalvarClick()
{
    if (escolhido() == SemFoto) {
        MostrarMensagem(QStringLiteral("Selecione uma foto"));
        return;
    }
    accept();
}
