/*
 * Describes the company table and builds the form that edits one row of it, in three blocks:
 * general data, documents and tax regime. The constructor binds the columns named in
 * tabelaEmpresa() to inputs, and the base class moves values between these and the row. Two
 * overrides supply what is particular to the company: valoresPadrao fills a new row, and validar
 * has criticarEmpresa judge a row. NFE is the one column with no input, so its value comes from
 * valoresPadrao.
 */
#include "masterdata/untCadEmpresa.h"

#include "masterdata/regras/CadastrosFiscais.h"
#include "shell/Controles.h"
#include "shell/untGradientGauge.h"
#include "shell/untRotinas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TabelaCadastro tabelaEmpresa()
{
    TabelaCadastro t;
    t.tabela = QStringLiteral("TB_SPEDF_EMPRESA");
    t.chave = QStringLiteral("ID");
    // All nineteen names have a matching ligarTexto, ligarInteiro or ligarOpcoes call in the
    // constructor. Keep both sides in step when a column is added or renamed.
    t.colunas = {QStringLiteral("NOME_EMPRESA"), QStringLiteral("CNPJ"),     QStringLiteral("CPF"),
                 QStringLiteral("UF"),           QStringLiteral("IE"),       QStringLiteral("COD_MUNICIPIO"),
                 QStringLiteral("IM"),           QStringLiteral("SUFRAMA"),  QStringLiteral("IND_ATV"),
                 QStringLiteral("FANTASIA"),     QStringLiteral("CEP"),      QStringLiteral("ENDERECO"),
                 QStringLiteral("NUMERO"),       QStringLiteral("BAIRRO"),   QStringLiteral("COMPLEMENTO"),
                 QStringLiteral("FONE"),         QStringLiteral("FAX"),      QStringLiteral("EMAIL"),
                 QStringLiteral("REGIME")};
    // Kept apart from colunas because no input edits it. Moving it there would list a column that
    // the constructor binds to nothing.
    t.colunasNovas = {QStringLiteral("NFE")};
    t.ordem = QStringLiteral("FANTASIA");
    return t;
}

// Works in pairs of steps: ligarTexto or ligarInteiro creates an input tied to a column, then
// rotular gives it a caption and a place. Spans fill the four columns of a row, as with Fantasia
// at column 0 and Complemento at column 2, each two wide.
TfrmCadEmpresa::TfrmCadEmpresa(fb::Conexao &conexao, QWidget *parent)
    : TfrmCadastroBase(QStringLiteral("Corvantel - Cadastro da Empresa"), tabelaEmpresa(), conexao, parent)
{
    setObjectName(QStringLiteral("frmCadEmpresa"));
    btNavegador->hide(); // one row: no navigator
    auto *v = new QVBoxLayout(pnCampos);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(8);

    QGridLayout *g = criarPainel(v, QStringLiteral("Dados da Empresa"));
    edNome = ligarTexto(QStringLiteral("NOME_EMPRESA"), 100);
    edEndereco = ligarTexto(QStringLiteral("ENDERECO"), 60);
    edFantasia = ligarTexto(QStringLiteral("FANTASIA"), 60);
    edNumero = ligarTexto(QStringLiteral("NUMERO"), 4);
    edComplemento = ligarTexto(QStringLiteral("COMPLEMENTO"), 50);
    edBairro = ligarTexto(QStringLiteral("BAIRRO"), 30);
    edCep = ligarTexto(QStringLiteral("CEP"), 8, Caixa::Livre, QStringLiteral("99.999-999;_"));
    // Bound as an integer, which matches the number that valoresPadrao puts in this column.
    edMunicipio = ligarInteiro(QStringLiteral("COD_MUNICIPIO"));
    edUF = ligarTexto(QStringLiteral("UF"), 2);
    edFone = ligarTexto(QStringLiteral("FONE"), 11, Caixa::Minusculas, QStringLiteral("(99) 9999-9999;_"));
    edFax = ligarTexto(QStringLiteral("FAX"), 11, Caixa::Minusculas, QStringLiteral("(99) 9999-9999;_"));
    edEmail = ligarTexto(QStringLiteral("EMAIL"), 40, Caixa::Minusculas);
    rotular(g, 0, 0, QStringLiteral("Razão Social"), edNome, 4);
    rotular(g, 1, 0, QStringLiteral("Endereco"), edEndereco, 3);
    rotular(g, 1, 3, QStringLiteral("Número"), edNumero);
    rotular(g, 2, 0, QStringLiteral("Fantasia"), edFantasia, 2);
    rotular(g, 2, 2, QStringLiteral("Complemento"), edComplemento, 2);
    rotular(g, 3, 0, QStringLiteral("Bairro"), edBairro, 2);
    rotular(g, 3, 2, QStringLiteral("CEP"), edCep);
    rotular(g, 3, 3, QStringLiteral("Municipio"), edMunicipio);
    rotular(g, 4, 0, QStringLiteral("UF"), edUF);
    rotular(g, 4, 1, QStringLiteral("Fone"), edFone);
    rotular(g, 4, 2, QStringLiteral("Fax"), edFax);
    rotular(g, 4, 3, QStringLiteral("E-Mail"), edEmail);

    QGridLayout *d = criarPainel(v, QStringLiteral("Documentos"));
    edCnpj = ligarTexto(QStringLiteral("CNPJ"), 14, Caixa::Livre, QStringLiteral("99.999.999/9999-99;_"));
    edIE = ligarTexto(QStringLiteral("IE"), 14);
    edCpf = ligarTexto(QStringLiteral("CPF"), 11, Caixa::Livre, QStringLiteral("999.999.999-99;_"));
    edSuframa = ligarTexto(QStringLiteral("SUFRAMA"), 9);
    edIM = ligarTexto(QStringLiteral("IM"), 20);
    // The caption and the column differ here: the input labelled CNAE edits IND_ATV, also as an
    // integer.
    edCnae = ligarInteiro(QStringLiteral("IND_ATV"));
    rotular(d, 0, 0, QStringLiteral("CNPJ"), edCnpj);
    rotular(d, 0, 1, QStringLiteral("Inscrição estadual"), edIE);
    rotular(d, 0, 2, QStringLiteral("CPF do Titular"), edCpf);
    rotular(d, 1, 0, QStringLiteral("Suframa"), edSuframa);
    rotular(d, 1, 1, QStringLiteral("Inscrição Municipal"), edIM);
    rotular(d, 1, 2, QStringLiteral("CNAE"), edCnae);

    // This holder joins the coloured title and the radio group into one item of the outer layout,
    // with no margins of its own, so the title sits directly over the choices.
    auto *quadro = new QWidget(pnCampos);
    auto *qv = new QVBoxLayout(quadro);
    qv->setContentsMargins(0, 0, 0, 0);
    qv->addWidget(criarTitulo(quadro, QStringLiteral("Regime de Tributação"), QColor(0, 0, 255), QColor(0, 0, 128), 22, 13));
    // Each pair has the caption first and then the text kept in REGIME. A caption can be reworded
    // freely, but a changed crt text would no longer match rows already stored with the old one.
    DBRadioGroup1 = ligarOpcoes(QStringLiteral("REGIME"), QString(),
                                {{QStringLiteral("Simples Nacional"), QStringLiteral("crtSimplesNacional")},
                                 {QStringLiteral("Simples Excesso Receita"), QStringLiteral("crtSimplesExcessoReceita")},
                                 {QStringLiteral("Regime Normal"), QStringLiteral("crtRegimeNormal")}});
    DBRadioGroup1->setObjectName(QStringLiteral("DBRadioGroup1"));
    // The group has to become a child of the holder, since a Qt layout manages only widgets that
    // share its parent widget.
    DBRadioGroup1->setParent(quadro);
    qv->addWidget(DBRadioGroup1);
    v->addWidget(quadro);
    v->addStretch(1);

    definirPrimeiroCampo(edNome);
    resize(720, 560);
}

// The row is only read here; a filled result carries the failure back to the base class, an empty
// one carries none.
std::optional<FalhaCadastro> TfrmCadEmpresa::validar(const QVariantHash &linha) const { return criticarEmpresa(linha); }

// Works on the row passed in. Since QVariantHash::insert replaces a value already held under the
// same key, these three win over anything set earlier.
void TfrmCadEmpresa::valoresPadrao(QVariantHash &linha)
{
    linha.insert(QStringLiteral("COD_MUNICIPIO"), 2308708);
    // Written as text, unlike the two integers around it, because REGIME holds strings.
    linha.insert(QStringLiteral("REGIME"), QStringLiteral("1"));
    linha.insert(QStringLiteral("NFE"), 1);
}
