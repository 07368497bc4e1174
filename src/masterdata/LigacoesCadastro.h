#pragma once

// Data controls of the registers beyond the skeleton's own: a combo that stores something other
// than what it shows (a group's code, "C" for "CREDITO"), a decimal, a date. A stored value that
// matches no choice is kept as it was, so a save never blanks what the combo cannot show.

#include "masterdata/untCadastroBase.h"
#include "platform/Firebird.h"

#include <QCheckBox>
#include <QComboBox>
#include <QList>
#include <QPair>

#include <functional>

class QLineEdit;
class QToolButton;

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
    ~LigacaoDecimal() override;
    void mostrar(const QVariant &valor) override;
    QVariant valor() const override;
    void definirSomenteLeitura(bool somenteLeitura) override;

private:
    QLineEdit *m_edit;
    int m_casas;
    QString m_prefixo, m_sufixo;
    QVariant m_lido;    // the value read
    QString m_mostrado; // and the text it was shown as
    QMetaObject::Connection m_aoSair;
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

// The product registers' lists and flags ------------------------------------------------------

inline QString textoLigado(const QVariant &v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

// A pick-only list: the text of the item, or its data (a group's code). A stored value that no
// item holds is kept as it was until another item is picked.
class LigacaoLista : public LigacaoCampo {
public:
    LigacaoLista(const QString &coluna, QComboBox *c, bool porDado) : LigacaoCampo(coluna, c), m_c(c), m_porDado(porDado) {}
    void mostrar(const QVariant &v) override
    {
        const QString t = textoLigado(v).trimmed();
        const int i = m_porDado ? m_c->findData(t) : m_c->findText(t);
        m_c->setCurrentIndex(t.isEmpty() ? -1 : i);
        m_original = v;
        m_indice = m_c->currentIndex();
    }
    QVariant valor() const override
    {
        if (m_c->currentIndex() == m_indice)
            return m_original;
        if (m_c->currentIndex() < 0)
            return QString();
        return m_porDado ? m_c->currentData().toString() : m_c->currentText();
    }
    void definirSomenteLeitura(bool s) override { m_c->setEnabled(!s); }

private:
    QComboBox *m_c;
    bool m_porDado;
    QVariant m_original;
    int m_indice = -1;
};

// A list that also takes typing (the tax situation).
class LigacaoEditavel : public LigacaoCampo {
public:
    LigacaoEditavel(const QString &coluna, QComboBox *c) : LigacaoCampo(coluna, c), m_c(c) {}
    void mostrar(const QVariant &v) override { m_c->setEditText(textoLigado(v).trimmed()); }
    QVariant valor() const override { return m_c->currentText().trimmed(); }
    void definirSomenteLeitura(bool s) override { m_c->setEnabled(!s); }

private:
    QComboBox *m_c;
};

// A flag: ticked is `sim`, else `nao`. A flag left as it was shown keeps its stored value (an
// imported product's empty flag stays empty).
class LigacaoFlag : public LigacaoCampo {
public:
    LigacaoFlag(const QString &coluna, QCheckBox *c, QString sim, QString nao)
        : LigacaoCampo(coluna, c), m_c(c), m_sim(std::move(sim)), m_nao(std::move(nao))
    {
    }
    void mostrar(const QVariant &v) override
    {
        m_original = v;
        m_c->setChecked(textoLigado(v).trimmed() == m_sim);
        m_mostrado = m_c->isChecked();
    }
    QVariant valor() const override
    {
        if (m_c->isChecked() == m_mostrado)
            return m_original;
        return m_c->isChecked() ? m_sim : m_nao;
    }
    void definirSomenteLeitura(bool s) override { m_c->setEnabled(!s); }

private:
    QCheckBox *m_c;
    QString m_sim, m_nao;
    QVariant m_original;
    bool m_mostrado = false;
};

// The group and subgroup boxes of the product registers: every group and subgroup by description,
// its code as the item's data; none selected.
void encherGruposSubgrupos(fb::Conexao &conexao, QComboBox *grupos, QComboBox *subgrupos);

// A "?" search button that takes no focus, and a field with its button to the right.
QToolButton *botaoPesquisa(QWidget *pai, const char *nome);
QWidget *comBotao(QWidget *pai, QWidget *campo, QWidget *botao);
