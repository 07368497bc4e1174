#include "masterdata/LigacoesCadastro.h"

#include "platform/Decimal.h"

#include <QComboBox>
#include <QDate>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

namespace {
QString textoDe(const QVariant &v) { return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString(); }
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
    const QVariant atual = valor();
    m_combo->clear();
    for (const auto &[texto, gravado] : escolhas)
        m_combo->addItem(texto, gravado);
    mostrar(atual);
}

void LigacaoComboValores::mostrar(const QVariant &v)
{
    QString gravado = textoDe(v);
    if (m_normalizar)
        gravado = m_normalizar(gravado);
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

LigacaoDecimal::LigacaoDecimal(const QString &coluna, QLineEdit *edit, int casas)
    : LigacaoCampo(coluna, edit), m_edit(edit), m_casas(casas)
{
    m_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void LigacaoDecimal::mostrar(const QVariant &v)
{
    m_mostrado = v;
    if (!v.isValid() || v.isNull()) {
        m_edit->clear();
        return;
    }
    const Decimal d = v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>()
                                                                     : Decimal::deTexto(v.toString()).value_or(Decimal());
    m_edit->setText(d.texto(m_casas, u','));
}

QVariant LigacaoDecimal::valor() const
{
    QString t = m_edit->text().trimmed();
    if (t.isEmpty())
        return {};
    // What is shown as it was read gives the value read, with all its places.
    if (m_mostrado.isValid() && !m_mostrado.isNull()
        && m_mostrado.metaType() == QMetaType::fromType<Decimal>()
        && t == m_mostrado.value<Decimal>().texto(m_casas, u','))
        return m_mostrado;
    if (t.contains(u',')) {
        t.remove(u'.');
        t.replace(u',', u'.');
    }
    const auto d = Decimal::deTexto(t);
    return d ? QVariant::fromValue(*d) : QVariant();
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
    const QDate d = QDate::fromString(m_edit->text(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QVariant(d) : QVariant();
}

void LigacaoData::definirSomenteLeitura(bool s) { m_edit->setReadOnly(s); }

void listarTeclas(QStatusBar *barra, const QStringList &teclas)
{
    for (QLabel *l : barra->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        barra->removeWidget(l);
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

void LigacaoSoLeitura::mostrar(const QVariant &v) { m_edit->setText(textoDe(v)); }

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
    m_edit->setText(QString::number(v.toLongLong()).rightJustified(m_digitos, u'0'));
}

QVariant LigacaoInteiroZeros::valor() const
{
    bool ok = false;
    const qlonglong n = m_edit->text().trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

void LigacaoInteiroZeros::definirSomenteLeitura(bool s) { m_edit->setReadOnly(s); }
