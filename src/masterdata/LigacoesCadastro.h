#pragma once

// Data controls of the registers beyond the skeleton's own: a combo that stores something other
// than what it shows (a group's code, "C" for "CREDITO"), a decimal, a date. A stored value that
// matches no choice is kept as it was, so a save never blanks what the combo cannot show.

#include "masterdata/untCadastroBase.h"

#include <QList>
#include <QPair>

#include <functional>

class QComboBox;
class QLineEdit;

// Choices as (shown text, stored value). `normalizar`, when given, turns a stored value into
// the one its choice stores before it is matched ("X" -> "C").
class LigacaoComboValores : public LigacaoCampo {
public:
    LigacaoComboValores(const QString &coluna, QComboBox *combo, const QList<QPair<QString, QString>> &escolhas,
                        std::function<QString(const QString &)> normalizar = {});
    // Replaces the choices (a list read again), keeping the current value.
    void definirEscolhas(const QList<QPair<QString, QString>> &escolhas);
    void mostrar(const QVariant &valor) override;
    QVariant valor() const override;
    void definirSomenteLeitura(bool somenteLeitura) override;

private:
    QComboBox *m_combo;
    std::function<QString(const QString &)> m_normalizar;
    QString m_semEscolha;
};

// NUMERIC shown with `casas` places, the decimal comma and an optional prefix and suffix ("R$ ",
// "%"); typed as people type amounts ("1234,5", "1.234,50", "1234.5"). Empty is NULL. What is
// shown and not retyped is given back exactly as it was read (a price with three places stays
// so); text that is no number is given back as typed, for the register's checks to refuse.
class LigacaoDecimal : public LigacaoCampo {
public:
    LigacaoDecimal(const QString &coluna, QLineEdit *edit, int casas, QString prefixo = {}, QString sufixo = {});
    void mostrar(const QVariant &valor) override;
    QVariant valor() const override;
    void definirSomenteLeitura(bool somenteLeitura) override;

private:
    QLineEdit *m_edit;
    int m_casas;
    QString m_prefixo, m_sufixo;
    QVariant m_lido;    // the value read
    QString m_mostrado; // and the text it was shown as
};

// A date typed as dd/mm/aaaa; nothing typed is NULL, a text that is no date is given back as typed.
class LigacaoData : public LigacaoCampo {
public:
    LigacaoData(const QString &coluna, QLineEdit *edit);
    void mostrar(const QVariant &valor) override;
    QVariant valor() const override;
    void definirSomenteLeitura(bool somenteLeitura) override;

private:
    QLineEdit *m_edit;
};

class QStatusBar;
// Replaces the keys listed in a register's key bar.
void listarTeclas(QStatusBar *barra, const QStringList &teclas);

// A text shown and never typed (a city set by its search): outside the toggle.
class LigacaoSoLeitura : public LigacaoCampo {
public:
    LigacaoSoLeitura(const QString &coluna, QLineEdit *edit);
    void mostrar(const QVariant &valor) override;
    QVariant valor() const override;
    void definirSomenteLeitura(bool) override {}

private:
    QLineEdit *m_edit;
};

// An integer shown with at least `digitos` digits ("05" days); empty is NULL.
class LigacaoInteiroZeros : public LigacaoCampo {
public:
    LigacaoInteiroZeros(const QString &coluna, QLineEdit *edit, int digitos);
    void mostrar(const QVariant &valor) override;
    QVariant valor() const override;
    void definirSomenteLeitura(bool somenteLeitura) override;

private:
    QLineEdit *m_edit;
    int m_digitos;
};
