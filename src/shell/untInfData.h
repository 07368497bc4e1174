#pragma once

#include "shell/regras/DataDigitada.h"
#include "shell/untSeams.h"

#include <QDate>
#include <QDialog>
#include <QTime>

#include <optional>
#include <utility>

class QLineEdit;
class QPushButton;
class TGradientGauge;

// The date, period and time prompts: borderless, centred, a gauge title, masked edits, OK/Cancel.
class TJanelaPrompt : public QDialog {
    Q_OBJECT
public:
    TJanelaPrompt(const QString &titulo, QWidget *parent = nullptr);
    TGradientGauge *titulo;
    QPushButton *btOk;
    QPushButton *btCancelar;

protected:
    QLineEdit *novoCampoMascara(const QString &mascara);
};

class TFrmInfData : public TJanelaPrompt {
    Q_OBJECT
public:
    explicit TFrmInfData(QWidget *parent = nullptr);
    QLineEdit *MaskEdit1;
};

class TFrmInfPeriodo : public TJanelaPrompt {
    Q_OBJECT
public:
    explicit TFrmInfPeriodo(QWidget *parent = nullptr);
    QLineEdit *MaskEdit1; // start
    QLineEdit *MaskEdit2; // end

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    int m_digitados = 0; // edits typed into the start date since it took the focus
};

class TFrmInfHora : public TJanelaPrompt {
    Q_OBJECT
public:
    explicit TFrmInfHora(QWidget *parent = nullptr);
    QLineEdit *MaskEdit1; // seconds always 00
};

// The windows live for the whole run (the period prompt keeps the start date typed last time).
extern TFrmInfData *FrmInfData;
extern TFrmInfPeriodo *FrmInfPeriodo;
extern TFrmInfHora *FrmInfHora;
void criarPromptsDeData();
void liberarPromptsDeData();

// The typed texts on OK; nothing on Cancel. Tests answer them with a RoteiroModal.
using TextosPeriodo = std::pair<QString, QString>;
extern PontoModal<std::optional<QString>()> pontoInfData;
extern PontoModal<std::optional<TextosPeriodo>()> pontoInfPeriodo;
extern PontoModal<std::optional<QString>()> pontoInfHora;
std::optional<QString> infDataJanela();
std::optional<TextosPeriodo> infPeriodoJanela();
std::optional<QString> infHoraJanela();

// The prompts as callers use them: a typed text that is no valid date shows
// "As datas digitadas não são datas válidas" and gives nothing, as does Cancel.
std::optional<QDate> PedirData();
struct Periodo {
    QDate inicio;
    QDate fim;
};
std::optional<Periodo> PedirPeriodo();
std::optional<QTime> PedirHora();
