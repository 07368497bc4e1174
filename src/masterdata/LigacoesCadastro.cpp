/*
 * Ties form fields to database values: mostrar puts a stored value into a control and valor gives
 * back the value to store. Several bindings keep what was read beside what is shown, so a field
 * nobody touched returns its stored value and not a reformatted copy. Values that cannot be shown
 * or parsed are kept or passed on, not turned into blanks. The functions at the end fill the group
 * and subgroup combos, rebuild a key bar and build a field with its button.
 */
#include "masterdata/LigacoesCadastro.h"

#include "masterdata/regras/RegrasCadastro.h"
#include "platform/Decimal.h"
#include "platform/FormatoBR.h"
#include "shell/regras/ValorDigitado.h"

#include <QComboBox>
#include <QDate>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QStatusBar>
#include <QToolButton>

namespace {
QString textoAparadoDe(const QVariant &v) { return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString(); }
} // namespace

LigacaoComboValores::LigacaoComboValores(const QString &coluna, QComboBox *combo,
                                         const QList<QPair<QString, QString>> &escolhas,
                                         std::function<QString(const QString &)> normalizar)
    : LigacaoCampo(coluna, combo), m_combo(combo), m_normalizar(std::move(normalizar))
{
    definirEscolhas(escolhas);
}

void LigacaoComboValores::definirEscolhas(const QList<QPair<QString, QString>> &escolhas)
{
    // Read before clear(), which drops the items and the stored value of the selected one. mostrar
    // then looks for the same value among the new choices.
    const QVariant atual = valor();
    m_combo->clear();
    for (const auto &[texto, gravado] : escolhas)
        m_combo->addItem(texto, gravado);
    mostrar(atual);
}

void LigacaoComboValores::mostrar(const QVariant &v)
{
    QString gravado = textoAparadoDe(v);
    if (m_normalizar)
        gravado = m_normalizar(gravado);
    // With choices "C" and "D", a stored "Z" gives -1: the combo goes blank, m_semEscolha keeps
    // "Z" and valor returns it until an item is picked. What is kept is already trimmed and
    // normalised.
    const int i = m_combo->findData(gravado);
    m_combo->setCurrentIndex(i);
    m_semEscolha = i < 0 ? gravado : QString();
}

QVariant LigacaoComboValores::valor() const
{
    const int i = m_combo->currentIndex();
    return i < 0 ? m_semEscolha : m_combo->itemData(i).toString();
}

void LigacaoComboValores::definirSomenteLeitura(bool s) { m_combo->setEnabled(!s); }

LigacaoDecimal::LigacaoDecimal(const QString &coluna, QLineEdit *edit, int casas, QString prefixo, QString sufixo)
    : LigacaoCampo(coluna, edit), m_edit(edit), m_casas(casas), m_prefixo(std::move(prefixo)), m_sufixo(std::move(sufixo))
{
    m_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // What was typed shows, once left, as the value is shown ("1000" becomes "1.000,00").
    m_aoSair = QObject::connect(m_edit, &QLineEdit::editingFinished, m_edit, [this] {
        if (m_edit->isReadOnly() || m_edit->text() == m_mostrado)
            return;
        const QVariant v = valor();
        // Only text that parses as a number comes back as a Decimal; an empty field or other text
        // is left as typed.
        if (v.metaType() != QMetaType::fromType<Decimal>())
            return;
        const Decimal d = v.value<Decimal>();
        // Reformats only when rounding changes nothing: with two places 1.5 becomes "1,50", but
        // 1.234 stays as typed, since showing 1,23 would lose a digit.
        if (d == d.arredondado(m_casas))
            m_edit->setText(m_prefixo + numeroBR(d, m_casas) + m_sufixo);
    });
}

// The connection's context is the edit, which can outlive this binding; without the disconnect the
// lambda would run on a destroyed object.
LigacaoDecimal::~LigacaoDecimal() { QObject::disconnect(m_aoSair); }

void LigacaoDecimal::mostrar(const QVariant &v)
{
    // The raw value is kept even when it cannot be parsed. The field is then blank, and as long as
    // it stays so valor still returns this value.
    m_lido = v;
    std::optional<Decimal> d;
    if (v.isValid() && !v.isNull())
        d = v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>() : valorDigitado(v.toString());
    m_mostrado = d ? m_prefixo + numeroBR(*d, m_casas) + m_sufixo : QString();
    m_edit->setText(m_mostrado);
}

QVariant LigacaoDecimal::valor() const
{
    // Unchanged text means the value was not retyped: 1.234 shown with two places comes back as
    // 1.234, not 1.23.
    if (m_edit->text() == m_mostrado)
        return m_lido.isValid() && !m_lido.isNull() ? m_lido : QVariant();
    QString t = m_edit->text().trimmed();
    // Prefix and suffix are matched without their spaces, so "R$ 10" and "R$10" both leave 10 once
    // trimmed below.
    if (!m_prefixo.trimmed().isEmpty() && t.startsWith(m_prefixo.trimmed()))
        t = t.mid(m_prefixo.trimmed().size());
    if (!m_sufixo.trimmed().isEmpty() && t.endsWith(m_sufixo.trimmed()))
        t.chop(m_sufixo.trimmed().size());
    t = t.trimmed();
    if (t.isEmpty())
        return {};
    if (const auto d = valorDigitado(t))
        return QVariant::fromValue(*d);
    return m_edit->text().trimmed();
}

void LigacaoDecimal::definirSomenteLeitura(bool s) { m_edit->setReadOnly(s); }

LigacaoData::LigacaoData(const QString &coluna, QLineEdit *edit) : LigacaoCampo(coluna, edit), m_edit(edit)
{
    m_edit->setInputMask(QStringLiteral("99/99/9999;_"));
}

void LigacaoData::mostrar(const QVariant &v)
{
    const QDate d = v.isValid() && !v.isNull() ? v.toDate() : QDate();
    m_edit->setText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

QVariant LigacaoData::valor() const
{
    // With the input mask an empty field still holds its slashes, so emptiness is judged by the
    // digits.
    if (somenteDigitos(m_edit->text()).isEmpty())
        return {};
    // A text that is no date is handed on as typed, for the save's check to name it.
    const QDate d = QDate::fromString(m_edit->text(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QVariant(d) : QVariant(m_edit->text());
}

void LigacaoData::definirSomenteLeitura(bool s) { m_edit->setReadOnly(s); }

void listarTeclas(QStatusBar *barra, const QStringList &teclas)
{
    // Only the bar's own labels go; those nested in other widgets of the bar stay.
    for (QLabel *l : barra->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        barra->removeWidget(l);
        // removeWidget only takes the label off the bar and hides it, so it has to be deleted as
        // well.
        delete l;
    }
    for (const QString &t : teclas) {
        auto *l = new QLabel(t, barra);
        l->setContentsMargins(4, 0, 8, 0);
        barra->addWidget(l);
    }
}

LigacaoSoLeitura::LigacaoSoLeitura(const QString &coluna, QLineEdit *edit) : LigacaoCampo(coluna, edit), m_edit(edit)
{
    participa = false;
    m_edit->setReadOnly(true);
}

void LigacaoSoLeitura::mostrar(const QVariant &v) { m_edit->setText(textoAparadoDe(v)); }

QVariant LigacaoSoLeitura::valor() const { return m_edit->text().trimmed(); }

LigacaoInteiroZeros::LigacaoInteiroZeros(const QString &coluna, QLineEdit *edit, int digitos)
    : LigacaoCampo(coluna, edit), m_edit(edit), m_digitos(digitos)
{
    m_edit->setValidator(new QIntValidator(0, 99999, m_edit));
    m_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void LigacaoInteiroZeros::mostrar(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        m_edit->clear();
        return;
    }
    // With two digits, 5 shows as "05" and 123 stays "123", since padding never cuts a longer
    // number.
    m_edit->setText(QString::number(v.toLongLong()).rightJustified(m_digitos, u'0'));
}

QVariant LigacaoInteiroZeros::valor() const
{
    bool ok = false;
    // Read in base 10, so "05" gives 5; empty text fails the conversion and becomes NULL.
    const qlonglong n = m_edit->text().trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

void LigacaoInteiroZeros::definirSomenteLeitura(bool s) { m_edit->setReadOnly(s); }

void encherGruposSubgrupos(fb::Conexao &conexao, QComboBox *grupos, QComboBox *subgrupos)
{
    // One read transaction serves both lists.
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    const auto encher = [&t](QComboBox *c, const QString &tabela) {
        fb::Comando q(t, QStringLiteral("SELECT COD, DESCRICAO FROM %1 ORDER BY DESCRICAO").arg(tabela));
        q.executar();
        c->clear();
        while (q.proximo())
            c->addItem(q.campo(1).texto(), q.campo(0).texto().trimmed());
        // Qt makes the first item added to an empty combo the current one, so the selection is
        // cleared after filling.
        c->setCurrentIndex(-1);
    };
    encher(grupos, QStringLiteral("TBGRUPO"));
    encher(subgrupos, QStringLiteral("TBSUBGRUPO"));
    t.commit();
}

QToolButton *botaoPesquisa(QWidget *pai, const char *nome)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(QStringLiteral("?"));
    // A click leaves the cursor in the field, and Tab skips the button.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QWidget *comBotao(QWidget *pai, QWidget *campo, QWidget *botao)
{
    auto *w = new QWidget(pai);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    // The layout makes w the parent of both widgets, so they move, hide and are destroyed with it;
    // the field takes the spare width.
    h->addWidget(campo, 1);
    h->addWidget(botao);
    return w;
}
