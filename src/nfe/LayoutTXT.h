#pragma once

// The TXT layout of the NF-e (versions 1.10, 2.00, 3.10 and 4.00): per version, each record id
// with the ordered names of its fields. A field is found by its name in the first layout line of
// the record's id; ids and names are compared without regard to case, names as whole names.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace nfe {

class LayoutTXT {
public:
    // The layout of "1.10", "2.00", "3.10" or "4.00"; null for any other text. Built once.
    static const LayoutTXT *daVersao(QStringView versao);

    // 1-based position of `campo` in the line of `registro`; 0 when the version has no line for
    // the id or the line does not list the name. Both are compared without regard to case.
    int posicao(QStringView registro, QStringView campo) const;

    // The table as text lines: id, then each name followed by "¨", separated by "|", upper-cased.
    QStringList linhas() const { return m_linhas; }

private:
    QHash<QString, QHash<QString, int>> m_posicoes; // upper-cased id -> upper-cased name -> position
    QStringList m_linhas;

    friend struct ConstrutorLayout;
};

// The layout lines of a version as text ("" for an unknown version).
QString LayoutTXTDaVersao(QStringView versao);
// Position of a field name in one layout line ("B|CUF¨|CNF¨|..."), 0 when not listed.
int PosicaoDoCampo(QStringView campo, QStringView linhaLayout);

} // namespace nfe
