#pragma once

// The TXT layout of the NF-e (versions 1.10, 2.00, 3.10 and 4.00): per version, each record id
// with the ordered names of its fields. A field is found by its name in the first layout line of
// the record's id; ids and names are compared without regard to case, names as whole names.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace nfe {

class LayoutTXT {
public:
    // The layout of "1.10", "2.00", "3.10" or "4.00"; null for any other text. Built once.
    static const LayoutTXT *daVersao(QStringView versao);

    // The layout of a version written as a number ("4" and "4.0" are "4.00", "3.1" is "3.10");
    // null when no table has it. `versao` gets the table's own text.
    static const LayoutTXT *daNumeroDeVersao(QStringView texto, QString *versao = nullptr);

    // Today's 4.00 table, as emitter programs write their files now: each record's fields in the
    // order of its XML group (record I with CFOP at 11, or at 12 where cBarra follows cEAN, and
    // W02 with vProd at 12). Which table a file follows is decided from the file as a whole.
    static const LayoutTXT *atual400(bool comCBarra);

    // The tables a file of `versao` may follow, the layout's own first; they differ in record I:
    // in 4.00 today's forms, in 3.10 the item in the XML group's order. Empty for an unknown version.
    static std::vector<const LayoutTXT *> familias(QStringView versao);

    // Each list record W02 is written with in 3.10 and 4.00 notes, as a table of W02 alone.
    static const std::vector<LayoutTXT> &formasW02();

    // Number of names of the form that reads a record of `quantidade` fields (0: no line for it).
    int quantidadeDaForma(QStringView registro, int quantidade) const;

    // 1-based position of `campo` in the line of `registro`; 0 when the version has no line for
    // the id or the line does not list the name. Both are compared without regard to case. Where
    // the table knows more than one form of the record, `quantidade` (the record's field count)
    // picks the shortest form that holds that many fields; otherwise the first line of the id.
    int posicao(QStringView registro, QStringView campo, int quantidade = -1) const;

    // The table as text lines: id, then each name followed by "¨", separated by "|", upper-cased.
    QStringList linhas() const { return m_linhas; }

private:
    struct Forma {
        int quantidade; // number of names in the line
        QHash<QString, int> posicoes; // upper-cased name -> position
    };
    const Forma *forma(QStringView registro, int quantidade) const;

    QHash<QString, std::vector<Forma>> m_posicoes; // upper-cased id -> its lines, first line first
    QStringList m_linhas;

    friend struct ConstrutorLayout;
};

// Upper-cases the ASCII letters only, as record ids and field names are compared.
QString maiusculasAscii(QStringView s);

// The layout lines of a version as text ("" for an unknown version).
QString LayoutTXTDaVersao(QStringView versao);
// Position of a field name in one layout line ("B|CUF¨|CNF¨|..."), 0 when not listed.
int PosicaoDoCampo(QStringView campo, QStringView linhaLayout);

} // namespace nfe
