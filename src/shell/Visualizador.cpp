/*
 * Shows a report one page at a time in a dialog, from which it is paged, zoomed, printed and
 * exported. The constructor draws the first page, and zero-length timers then read the remaining
 * rows in short slices between window events. Jumping ahead, printing and exporting cannot wait
 * for those slices, so they force the reading themselves; a failure there closes the dialog. Page,
 * zoom and size changes all end in one redraw step, which turns the zoom into pixels per
 * millimetre and hands it to the page widget. The current page counts from 0, while the number box
 * and the printer count from 1.
 */
#include "shell/Visualizador.h"

#include "platform/relatorio/Exportacao.h"
#include "platform/relatorio/Renderizador.h"
#include "shell/Impressao.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QElapsedTimer>

#include <cmath>
#include <limits>

namespace rel {

// Draws the one page on screen; the picture is made again only when the page or zoom changes.
class PaginaWidget : public QWidget {
public:
    explicit PaginaWidget(QWidget *pai) : QWidget(pai) {}
    // Page, scale and finished state form the key of the cached picture, so callers may call this
    // freely. `d` must not be null.
    void mostrar(const Documento *d, int pagina, double pixelsPorMm)
    {
        // A page drawn before the page count was known is drawn again once it is.
        const bool concluido = d->concluido();
        // The null test lets a page that failed to draw be tried again with the same key.
        if (d == m_doc && pagina == m_pagina && pixelsPorMm == m_pxmm && concluido == m_concluido && !m_imagem.isNull())
            return;
        m_doc = d;
        m_pagina = pagina;
        m_pxmm = pixelsPorMm;
        m_concluido = concluido;
        m_erro.clear();
        try {
            const Pagina p = d->pagina(pagina);
            const qreal dpr = devicePixelRatioF();
            // 25.4 mm to the inch turns the scale into dots per inch, multiplied for dense
            // screens: 4 pixels per mm at a ratio of 2 gives 203.2. Setting the ratio on the image
            // afterwards makes it paint at its logical size.
            m_imagem = imagemDaPagina(p, pixelsPorMm * 25.4 * dpr);
            m_imagem.setDevicePixelRatio(dpr);
        } catch (const ErroRelatorio &e) {
            // The rows could not be read back: the message takes the page's place, nothing half-drawn.
            m_imagem = QImage();
            m_erro = e.mensagem();
        }
        const QSizeF tamanho = d->tamanhoPagina();
        // The size includes the margin on both sides: 210 mm at 4 pixels per mm is 840 + 24 = 864.
        // It is set after a failure too, so the message has a page's area to wrap in.
        setFixedSize(QSize(int(std::lround(tamanho.width() * pixelsPorMm)) + 2 * Borda,
                           int(std::lround(tamanho.height() * pixelsPorMm)) + 2 * Borda));
        // A new page of the same size causes no resize, so the repaint has to be asked for.
        update();
    }
    const QString &erro() const { return m_erro; }
    const QImage &imagem() const { return m_imagem; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        if (m_imagem.isNull()) {
            p.setPen(Qt::white);
            p.drawText(rect().adjusted(Borda, Borda, -Borda, -Borda), Qt::AlignCenter | Qt::TextWordWrap, m_erro);
            return;
        }
        // The image counts device pixels and the painter logical ones: 1680 pixels at a ratio of 2
        // cover 840.
        const QSizeF tam = QSizeF(m_imagem.size()) / m_imagem.devicePixelRatio();
        // The shadow is painted first and 3 pixels off, so the page hides all but a strip at its
        // right and bottom.
        p.fillRect(QRectF(Borda + 3, Borda + 3, tam.width(), tam.height()), QColor(70, 70, 70));
        p.drawImage(QPointF(Borda, Borda), m_imagem);
    }

private:
    // Logical pixels around the page, used by both the sizing and the painting; it must stay wider
    // than the shadow's offset.
    static constexpr int Borda = 12;
    // Kept only to compare addresses; the dialog's shared pointer keeps the document alive.
    const Documento *m_doc = nullptr;
    int m_pagina = -1;
    double m_pxmm = 0;
    bool m_concluido = false;
    QImage m_imagem;
    QString m_erro;
};

// `documento` is used at once and must not be null. The widgets have to exist before the first
// atualizar, which reads the scroll area and writes to the number box.
TVisualizador::TVisualizador(std::shared_ptr<const Documento> documento, QWidget *pai)
    : QDialog(pai), m_documento(std::move(documento))
{
    const QString nome = m_documento->titulo().trimmed();
    setWindowTitle(nome.isEmpty() ? QStringLiteral("Corvantel - Visualização")
                                  : QStringLiteral("Corvantel - Visualização: %1").arg(nome));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The buttons are not disabled at either end: irPara brings a page outside the report back to
    // the nearest one.
    barra->addAction(QStringLiteral("|< Primeira"), this, [this] { irPara(0); });
    barra->addAction(QStringLiteral("< Anterior"), this, [this] { irPara(m_pagina - 1); });
    barra->addWidget(new QLabel(QStringLiteral(" Página "), barra));
    m_numero = new QSpinBox(barra);
    m_numero->setRange(1, std::max(1, m_documento->paginasProntas()));
    // Without this, typing 12 would go to page 1 on the way.
    m_numero->setKeyboardTracking(false);
    barra->addWidget(m_numero);
    m_total = new QLabel(barra);
    barra->addWidget(m_total);
    connect(m_numero, &QSpinBox::valueChanged, this, [this](int v) { irPara(v - 1); });
    barra->addAction(QStringLiteral("Próxima >"), this, [this] { irPara(m_pagina + 1); });
    // The largest int stands for the last page, whose number may not be known yet; irPara tests
    // for this exact value.
    barra->addAction(QStringLiteral("Última >|"), this, [this] { irPara(std::numeric_limits<int>::max()); });
    barra->addSeparator();
    m_zoomCombo = new QComboBox(barra);
    // The item data are the codes definirZoom takes, and it finds the entry again by them.
    m_zoomCombo->addItem(QStringLiteral("Largura da página"), 0);
    m_zoomCombo->addItem(QStringLiteral("Página inteira"), -1);
    for (int z : {50, 75, 100, 150, 200})
        m_zoomCombo->addItem(QStringLiteral("%1%").arg(z), z);
    // `activated` fires only on the user's choice, so definirZoom can set the combo's index
    // without being called back.
    connect(m_zoomCombo, &QComboBox::activated, this,
            [this](int i) { definirZoom(m_zoomCombo->itemData(i).toInt()); });
    barra->addWidget(m_zoomCombo);
    barra->addSeparator();
    barra->addAction(QStringLiteral("&Imprimir"), this, &TVisualizador::imprimir);
    auto *salvar = new QToolButton(barra);
    salvar->setText(QStringLiteral("&Salvar como"));
    salvar->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(salvar);
    for (const FiltroExportacao &f : filtrosExportacao()) {
        const FormatoExportacao formato = f.formato;
        menu->addAction(f.nome, this, [this, formato] { exportar(formato); });
    }
    salvar->setMenu(menu);
    barra->addWidget(salvar);
    barra->addSeparator();
    barra->addSeparator();
    // While the rows are still being read: the pages ready can be seen, the rest can be given up.
    m_cancelar = barra->addAction(QStringLiteral("&Cancelar"), this, &TVisualizador::cancelar);
    barra->addAction(QStringLiteral("&Fechar"), this, &QDialog::accept);
    layout->addWidget(barra);

    m_rolagem = new QScrollArea(this);
    m_rolagem->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette fundo = m_rolagem->palette();
    fundo.setColor(QPalette::Window, QColor(128, 128, 128));
    m_rolagem->setPalette(fundo);
    m_rolagem->setBackgroundRole(QPalette::Window);
    // The viewport is watched, not the dialog, because its size is what the fitting zooms measure.
    m_rolagem->viewport()->installEventFilter(this);
    m_widget = new PaginaWidget(m_rolagem);
    m_rolagem->setWidget(m_widget);
    layout->addWidget(m_rolagem, 1);
    m_aviso = new QLabel(this);
    m_aviso->setObjectName(QStringLiteral("lbAviso"));
    m_aviso->setContentsMargins(6, 3, 6, 3);
    m_aviso->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_aviso->setWordWrap(true);
    // What an export did is read at a glance: the window's type, in bold.
    QFont fonteAviso = font();
    fonteAviso.setBold(true);
    m_aviso->setFont(fonteAviso);
    layout->addWidget(m_aviso);

    // The whole of the screen's free area, so the page and its bar never run off a small screen.
    if (QScreen *tela = pai ? pai->screen() : QGuiApplication::primaryScreen()) {
        const QRect r = tela->availableGeometry();
        resize(r.size());
        move(r.topLeft());
    } else {
        resize(1000, 700);
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    // Drawing the first page may itself read rows, so the count is shown after it.
    atualizar();
    mostrarContagem();
    // The timer waits for the event loop, so a failed read finds the dialog already running when
    // it calls reject.
    if (!m_documento->concluido() && !m_documento->cancelado())
        QTimer::singleShot(0, this, &TVisualizador::continuarLeitura);
}

// Every forced read passes through here. On false the dialog has already been rejected, so the
// caller must return without touching the page.
bool TVisualizador::ler(const std::function<void()> &leitura)
{
    // Remembered beforehand, since the read may finish the report and the override cursor must
    // still be taken off once.
    const bool esperar = !m_documento->concluido();
    if (esperar)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    QString erro;
    try {
        leitura();
    } catch (const ErroRelatorio &e) {
        erro = e.mensagem();
    } catch (const std::exception &e) {
        erro = QStringLiteral("Não foi possível ler os dados do relatório: %1").arg(QString::fromLocal8Bit(e.what()));
    }
    if (esperar)
        QApplication::restoreOverrideCursor();
    if (erro.isEmpty())
        return true;
    // The rows stopped half way: no partial report stays on screen to be printed.
    QMessageBox::warning(this, QStringLiteral("Relatório"), erro);
    reject();
    return false;
}

void TVisualizador::continuarLeitura()
{
    // The report may have been finished by irPara or given up between the timer's start and its
    // firing.
    if (m_documento->concluido() || m_documento->cancelado())
        return;
    QElapsedTimer relogio;
    relogio.start();
    // A slice of rows at a time, so the window keeps answering while the rest is read.
    if (!ler([&] {
            // The clock is checked between calls, so a slice can pass 40 ms by the length of one
            // call. The next timer is set only after the slice ends, so slices do not overlap.
            while (relogio.elapsed() < 40 && m_documento->avancar(1000)) {
            }
        }))
        return;
    mostrarContagem();
    if (m_documento->concluido())
        atualizar(); // the page on screen shows the final page count
    else
        QTimer::singleShot(0, this, &TVisualizador::continuarLeitura);
}

void TVisualizador::mostrarContagem()
{
    const int prontas = m_documento->paginasProntas();
    const bool concluido = m_documento->concluido();
    {
        // Changing the range or value would otherwise emit valueChanged and send the box back into
        // irPara. The range goes first because setValue is held within it.
        const QSignalBlocker b(m_numero);
        m_numero->setRange(1, std::max(1, prontas));
        m_numero->setValue(m_pagina + 1);
    }
    m_total->setText(concluido ? QStringLiteral(" de %1 ").arg(prontas) : QStringLiteral(" de %1... ").arg(prontas));
    m_cancelar->setVisible(!concluido && !m_documento->cancelado());
}

void TVisualizador::cancelar()
{
    // The report was given up before its last row: no partial report stays on screen to be printed.
    m_documento->cancelar();
    reject();
}

// Accepting, rejecting, Esc and the window's close button all arrive here, so the reading ends
// whichever way the dialog closes.
void TVisualizador::done(int resultado)
{
    m_documento->cancelar(); // closing while the rows are read ends their cursor at once
    QDialog::done(resultado);
}

TVisualizador::~TVisualizador() = default;

void TVisualizador::irPara(int pagina)
{
    if (pagina >= m_documento->paginasProntas() && !m_documento->concluido() && !m_documento->cancelado()) {
        // A page not laid out yet: the rows up to it are read first.
        if (!ler([this, pagina] {
                if (pagina == std::numeric_limits<int>::max())
                    m_documento->paginas();
                else
                    m_documento->pagina(pagina);
            }))
            return;
        mostrarContagem();
    }
    // With 3 pages, asking for index 3 gives 2. The inner max keeps the upper bound at 0 when
    // there are no pages, since clamp needs its bounds in order.
    pagina = std::clamp(pagina, 0, std::max(0, m_documento->paginasProntas() - 1));
    // A page without a picture goes on, so choosing it again retries the drawing.
    if (pagina == m_pagina && !m_widget->imagem().isNull())
        return;
    m_pagina = pagina;
    atualizar();
    m_rolagem->verticalScrollBar()->setValue(0); // a new page starts at its top
}

void TVisualizador::definirZoom(int zoom)
{
    m_zoom = zoom;
    // A percentage outside the list, such as 125, still applies; the combo just keeps its last
    // entry.
    const int i = m_zoomCombo->findData(zoom);
    if (i >= 0)
        m_zoomCombo->setCurrentIndex(i);
    atualizar();
}

QImage TVisualizador::imagemAtual() const { return m_widget->imagem(); }

void TVisualizador::atualizar()
{
    // No page is ready and none will come. While rows are still being read, the call goes on and
    // asks for the page.
    if (m_documento->paginasProntas() == 0 && (m_documento->concluido() || m_documento->cancelado()))
        return;
    const QSizeF tam = m_documento->tamanhoPagina();
    // The 30 pixels cover the 24 of margin the page widget adds, with a little to spare.
    const QSize area = m_rolagem->viewport()->size() - QSize(30, 30);
    // At 96 dots per inch, 150% gives 96 / 25.4 × 1.5, about 5.67 pixels per mm. Fitting a 210 mm
    // page to 1050 free pixels gives 5. The fitting zooms stop at 1 pixel per mm, however small
    // the window.
    double pxmm;
    if (m_zoom > 0)
        pxmm = (logicalDpiX() / 25.4) * m_zoom / 100.0;
    else if (m_zoom == 0)
        pxmm = std::max(1.0, area.width() / tam.width());
    else
        pxmm = std::max(1.0, std::min(area.width() / tam.width(), area.height() / tam.height()));
    m_widget->mostrar(m_documento.get(), m_pagina, pxmm);
    {
        const QSignalBlocker b(m_numero);
        m_numero->setValue(m_pagina + 1);
    }
}

bool TVisualizador::eventFilter(QObject *objeto, QEvent *evento)
{
    // Fitting zooms follow the visible area.
    if (objeto == m_rolagem->viewport() && evento->type() == QEvent::Resize && m_zoom <= 0)
        atualizar();
    return QDialog::eventFilter(objeto, evento);
}

// Home and End turn pages only with Ctrl; alone, like the other keys, they go to QDialog, which
// closes on Esc.
void TVisualizador::keyPressEvent(QKeyEvent *evento)
{
    switch (evento->key()) {
    case Qt::Key_PageDown: irPara(m_pagina + 1); return;
    case Qt::Key_PageUp: irPara(m_pagina - 1); return;
    case Qt::Key_Home:
        if (evento->modifiers() & Qt::ControlModifier) {
            irPara(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (evento->modifiers() & Qt::ControlModifier) {
            irPara(std::numeric_limits<int>::max());
            return;
        }
        break;
    default: break;
    }
    QDialog::keyPressEvent(evento);
}

void TVisualizador::imprimir()
{
    // Everything is laid out first, so the printed pages and the dialog's limits rest on the final
    // count.
    if (!ler([this] { m_documento->paginas(); }))
        return;
    mostrarContagem();
    atualizar();
    if (!m_documento->relatorio().dialogoImpressao) {
        try {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            rel::imprimirDireto(*m_documento);
            QApplication::restoreOverrideCursor();
        } catch (const ErroRelatorio &e) {
            QApplication::restoreOverrideCursor();
            QMessageBox::warning(this, QStringLiteral("Imprimir"), e.mensagem());
        }
        return;
    }
    QPrinter impressora(QPrinter::HighResolution);
    QPrintDialog dialogo(&impressora, this);
    dialogo.setWindowTitle(QStringLiteral("Imprimir"));
    dialogo.setMinMax(1, std::max(1, m_documento->paginas()));
    if (dialogo.exec() != QDialog::Accepted)
        return;
    try {
        // Both stay 0 unless a range or the current page was chosen; page numbers here count from
        // 1.
        int de = 0, ate = 0;
        if (impressora.printRange() == QPrinter::PageRange) {
            de = impressora.fromPage();
            ate = impressora.toPage();
        } else if (impressora.printRange() == QPrinter::CurrentPage) {
            de = ate = m_pagina + 1;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        rel::imprimir(*m_documento, impressora, de, ate);
        QApplication::restoreOverrideCursor();
    } catch (const ErroRelatorio &e) {
        QApplication::restoreOverrideCursor();
        QMessageBox::warning(this, QStringLiteral("Imprimir"), e.mensagem());
    }
}

void TVisualizador::exportar(FormatoExportacao formato)
{
    if (!ler([this] { m_documento->paginas(); }))
        return;
    mostrarContagem();
    atualizar();
    const FiltroExportacao &f = filtro(formato);
    QString nome = m_documento->titulo().simplified();
    // Characters Windows refuses in file names become underscores: "Vendas 01/02" is offered as
    // "Vendas 01_02".
    nome.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    if (nome.isEmpty())
        nome = QStringLiteral("relatorio");
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString arquivo = QFileDialog::getSaveFileName(
        this, QStringLiteral("Salvar como %1").arg(f.nome), pasta + u'/' + nome + u'.' + f.extensao,
        QStringLiteral("%1 (*.%2)").arg(f.nome, f.extensao));
    if (arquivo.isEmpty())
        return;
    if (!exportarPara(formato, arquivo))
        QMessageBox::warning(this, f.nome, m_aviso->text());
}

bool TVisualizador::exportarPara(FormatoExportacao formato, const QString &arquivo)
{
    // Repeated here because this can be called without exportar; once the report is finished it
    // shows no wait cursor.
    if (!ler([this] { m_documento->paginas(); }))
        return false;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        rel::exportar(*m_documento, formato, arquivo);
        QApplication::restoreOverrideCursor();
    } catch (const ErroRelatorio &e) {
        QApplication::restoreOverrideCursor();
        m_aviso->setText(e.mensagem());
        return false;
    }
    m_aviso->setText(QStringLiteral("Arquivo gravado em %1").arg(QDir::toNativeSeparators(QFileInfo(arquivo).absoluteFilePath())));
    return true;
}

QString TVisualizador::aviso() const { return m_aviso->text(); }

int visualizar(std::shared_ptr<const Documento> documento)
{
    // With no active window the parent is null, and the constructor takes the primary screen. The
    // result tells Fechar (accepted) from a cancelled or failed reading (rejected).
    TVisualizador janela(std::move(documento), QApplication::activeWindow());
    return janela.exec();
}

} // namespace rel
