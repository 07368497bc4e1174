/*
 * Describes the accountant's table and builds the form that edits one row of it. The description
 * from tabelaContador() goes to the base class constructor, and the form's own constructor then
 * binds one input to each column by name, so the two lists have to agree. Loading, saving and
 * state changes are left to TfrmCadastroBase; the one decision added here is validar, which passes
 * the row to criticarContador.
 */
#include "masterdata/untCadContador.h"

#include "masterdata/regras/CadastrosFiscais.h"
#include "shell/Controles.h"
#include "shell/untGradientGauge.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TabelaCadastro tabelaContador()
{
    TabelaCadastro t;
    t.tabela = QStringLiteral("TB_SPEDF_CONT");
    t.chave = QStringLiteral("ID");
    // Each of these fourteen names is bound to one input in the constructor, so a column added or
    // renamed here has to be changed there too.
    t.colunas = {QStringLiteral("NOME"),  QStringLiteral("CPF"),           QStringLiteral("CRC"),
                 QStringLiteral("CNPJ"),  QStringLiteral("CEP"),           QStringLiteral("ENDERECO"),
                 QStringLiteral("NUM"),   QStringLiteral("COMPLEMENTO"),   QStringLiteral("BAIRRO"),
                 QStringLiteral("FONE"),  QStringLiteral("FAX"),           QStringLiteral("EMAIL"),
                 QStringLiteral("COD_MUNICIPIO"), QStringLiteral("UF")};
    t.ordem = QStringLiteral("NOME");
    return t;
}

// The base constructor has already run, so pnCampos and btNavegador exist here. An input is first
// bound to its column, then rotular places it with its caption in the panel's grid: Endereco
// starts at column 0 and spans 3, which leaves column 3 for Número.
TfrmCadContador::TfrmCadContador(fb::Conexao &conexao, QWidget *parent)
    : TfrmCadastroBase(QStringLiteral("Corvantel - Cadastro do Contador da Empresa"), tabelaContador(), conexao, parent)
{
    setObjectName(QStringLiteral("frmCadContador"));
    btNavegador->hide();
    auto *v = new QVBoxLayout(pnCampos);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(8);

    QGridLayout *g = criarPainel(v, QStringLiteral("Dados do contador"));
    edNome = ligarTexto(QStringLiteral("NOME"), 50);
    edEndereco = ligarTexto(QStringLiteral("ENDERECO"), 60);
    edNum = ligarTexto(QStringLiteral("NUM"), 4);
    edComplemento = ligarTexto(QStringLiteral("COMPLEMENTO"), 60);
    edBairro = ligarTexto(QStringLiteral("BAIRRO"), 60);
    // The limit of 8 equals the digit places of the mask, 2 + 3 + 3, without the point and the
    // hyphen. The part after the semicolon makes an underscore stand for a place not yet typed.
    edCep = ligarTexto(QStringLiteral("CEP"), 8, Caixa::Livre, QStringLiteral("99.999-999;_"));
    edMunicipio = ligarInteiro(QStringLiteral("COD_MUNICIPIO"));
    edUF = ligarTexto(QStringLiteral("UF"), 2);
    edFone = ligarTexto(QStringLiteral("FONE"), 11, Caixa::Minusculas, QStringLiteral("(99) 9999-9999;_"));
    edFax = ligarTexto(QStringLiteral("FAX"), 11, Caixa::Minusculas, QStringLiteral("(99) 9999-9999;_"));
    edEmail = ligarTexto(QStringLiteral("EMAIL"), 40, Caixa::Minusculas);
    rotular(g, 0, 0, QStringLiteral("Nome do Contador"), edNome, 4);
    rotular(g, 1, 0, QStringLiteral("Endereco"), edEndereco, 3);
    rotular(g, 1, 3, QStringLiteral("Número"), edNum);
    rotular(g, 2, 0, QStringLiteral("Complemento"), edComplemento, 2);
    rotular(g, 2, 2, QStringLiteral("Bairro"), edBairro, 2);
    rotular(g, 3, 0, QStringLiteral("CEP"), edCep);
    rotular(g, 3, 1, QStringLiteral("Municipio"), edMunicipio);
    rotular(g, 3, 2, QStringLiteral("UF"), edUF);
    rotular(g, 4, 0, QStringLiteral("Fone"), edFone);
    rotular(g, 4, 1, QStringLiteral("Fax"), edFax);
    rotular(g, 4, 2, QStringLiteral("E-Mail"), edEmail, 2);

    QGridLayout *d = criarPainel(v, QStringLiteral("Documentos"));
    // The limit again equals the mask's digits: 2 + 3 + 3 + 4 + 2 = 14 here, and 3 + 3 + 3 + 2 =
    // 11 for the CPF below.
    edCnpj = ligarTexto(QStringLiteral("CNPJ"), 14, Caixa::Livre, QStringLiteral("99.999.999/9999-99;_"));
    edCrc = ligarTexto(QStringLiteral("CRC"), 6);
    edCpf = ligarTexto(QStringLiteral("CPF"), 11, Caixa::Livre, QStringLiteral("999.999.999-99;_"));
    rotular(d, 0, 0, QStringLiteral("CNPJ"), edCnpj);
    rotular(d, 0, 1, QStringLiteral("CRC"), edCrc);
    rotular(d, 0, 2, QStringLiteral("CPF"), edCpf);
    v->addStretch(1);

    definirPrimeiroCampo(edNome);
    resize(680, 440);
}

std::optional<FalhaCadastro> TfrmCadContador::validar(const QVariantHash &linha) const { return criticarContador(linha); }
