#pragma once

// The report preview: a modal window that draws only the page on screen, from the page model,
// when it is shown. A report still reading its rows shows its first page as soon as it is laid out
// and goes on reading while the window is open, the page count filling in. From it the user prints (print dialog) and exports with the filters of
// Exportacao.h.

#include "platform/relatorio/Exportacao.h"
#include "platform/relatorio/Relatorio.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;

namespace rel {

class PaginaWidget;

class TVisualizador : public QDialog {
    Q_OBJECT
public:
    explicit TVisualizador(std::shared_ptr<const Documento> documento, QWidget *pai = nullptr);
    ~TVisualizador() override;

    int paginaAtual() const { return m_pagina; } // from 0
    void irPara(int pagina);
    // Zoom: 0 fits the page width, -1 the whole page, otherwise a percentage.
    void definirZoom(int zoom);
    const Documento &documento() const { return *m_documento; }
    // The picture of the page on screen (drawn on demand; tests and screenshots read it).
    QImage imagemAtual() const;

    void imprimir();
    // Asks where to save the report and saves it there (exportarPara).
    void exportar(FormatoExportacao formato);
    // Saves the report in `arquivo`; the window's foot says where it was written, or why not.
    bool exportarPara(FormatoExportacao formato, const QString &arquivo);
    // What the window's foot says now.
    QString aviso() const;
    // Gives up a report whose rows are still being read and closes the preview.
    void cancelar();
    void done(int resultado) override;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void atualizar();
    void continuarLeitura();
    // Runs a step that may read rows; a failure is shown and closes the preview (false).
    bool ler(const std::function<void()> &leitura);
    void mostrarContagem();

    std::shared_ptr<const Documento> m_documento;
    int m_pagina = 0;
    int m_zoom = 0;
    PaginaWidget *m_widget = nullptr;
    QScrollArea *m_rolagem = nullptr;
    QSpinBox *m_numero = nullptr;
    QLabel *m_total = nullptr;
    QComboBox *m_zoomCombo = nullptr;
    QAction *m_cancelar = nullptr;
    QLabel *m_aviso = nullptr;
};

// Shows the preview modally over the active window; returns when it closes.
int visualizar(std::shared_ptr<const Documento> documento);

} // namespace rel
