#pragma once

#include "shell/untSeams.h"

#include <QDialog>

#include <optional>

class QButtonGroup;
class QLabel;

// "Corvantel - Cores personalizadas": a panel of office colours with "Padrão" (the button face) and
// "Outras cores..."; "Aplicar" gives the chosen colour as a Windows colour integer.
class TfrmSelecionarCor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelecionarCor(QWidget *parent = nullptr);
    qint64 corSelecionada() const { return m_cor; }
    void selecionar(qint64 cor);

private:
    qint64 m_cor;
    QLabel *m_amostra;
};

// The chosen colour on "Aplicar"; nothing when the window is closed without it.
std::optional<qint64> SelecionarCor(qint64 atual);
extern PontoModal<std::optional<qint64>(qint64)> pontoSelecionarCor;
std::optional<qint64> selecionarCorJanela(qint64 atual);

// The button-face system colour that "Padrão" stands for.
inline constexpr qint64 CorPadraoBotao = 0xFF00000F;
