/*
 * Turns the notes of an NF-e file into staged suppliers and entry headers, and later writes them
 * to the database. abrir loads the file into the component, resolves each note's supplier, refuses
 * a note already known and keeps the rest in m_notas. gravarFornecedorECabecalho then runs on the
 * caller's transaction for one staged note, supplier first because the header carries its code.
 * Time may pass between the two steps, so the save repeats the checks for an existing supplier and
 * a repeated note.
 */
#include "stock/ImportacaoNFe.h"

#include "platform/Ambiente.h"
#include "shell/untDados.h"
#include "shell/untStringCollection.h"

#include <QUuid>

namespace estoque {

namespace {

// Texts are cut to the width of their column.
QString cortar(const QString &texto, int largura) { return texto.trimmed().left(largura); }

// "000123" becomes "123", and a text of zeros only becomes empty, which is also what the SQL
// TRIM(LEADING '0') yields on the other side of the comparison.
QString semZerosAEsquerda(QString texto)
{
    texto = texto.trimmed();
    int i = 0;
    while (i < texto.size() && texto[i] == u'0')
        ++i;
    return texto.mid(i);
}

QString zerosAEsquerda(const QString &texto, int largura)
{
    return StringCollection.CompletarTexto(texto, static_cast<std::int16_t>(-largura), QLatin1Char('0'));
}

// The issuer's data as the supplier register keeps it.
void dadosDoEmitente(FornecedorNFe &f, const nfe::TEmit &emitente)
{
    const nfe::TEndereco &e = emitente.enderEmit;
    f.IE = cortar(emitente.IE, 15);
    f.NOME = cortar(emitente.xNome, 60);
    f.FANTASIA = cortar(emitente.xFant, 60);
    f.FONE = cortar(e.fone, 11);
    // A CEP is a code of 8 digits: its leading zeros belong to it.
    f.CEP = e.CEP > 0 ? zerosAEsquerda(QString::number(e.CEP), 8).right(8) : QString();
    // The number is joined to the street before the cut to 60, so the limit holds for the whole
    // text; without a number the street stands alone, with no trailing comma.
    f.ENDERECO = cortar(e.nro.trimmed().isEmpty() ? e.xLgr : e.xLgr.trimmed() + QStringLiteral(", ") + e.nro.trimmed(), 60);
    f.COMPLEMENTO = cortar(e.xCpl, 60);
    f.BAIRRO = cortar(e.xBairro, 20);
    f.CIDADE = cortar(e.xMun, 50);
    f.IBGECIDADE = e.cMun > 0 ? QString::number(e.cMun).left(8) : QString();
    // An IBGE municipality code begins with its state's code: "3550308" gives "35". Without a
    // municipality both stay empty.
    f.IBGEUF = f.IBGECIDADE.left(2);
    f.UF = cortar(e.UF, 2);
}

// Stores an empty text as NULL, so the columns written through here do not mix NULL and ''.
fb::Comando &definirTexto(fb::Comando &c, const QString &nome, const QString &v)
{
    return v.isEmpty() ? c.definirNulo(nome) : c.definir(nome, v);
}

} // namespace

ImportacaoNFe::ImportacaoNFe(fb::Conexao &conexao) : m_conexao(conexao) {}

// Both go together: each staged note holds an index into the component's list, which would point
// nowhere if only that list were cleared.
void ImportacaoNFe::cancelar()
{
    m_notas.clear();
    NFe.NotasFiscais.Clear();
}

QString ImportacaoNFe::GerarUID()
{
    // The text form has 38 characters; dropping its two braces and four hyphens leaves the 32
    // digits.
    const QString guid = QUuid::createUuid().toString().toUpper();
    QString uid;
    for (const QChar c : guid)
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
            uid += c;
    return uid;
}

QString ImportacaoNFe::ufDaEmpresa()
{
    fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, QStringLiteral("SELECT FIRST 1 COD_MUNICIPIO FROM TB_SPEDF_EMPRESA ORDER BY ID"));
    std::int64_t municipio = 0;
    if (q.executarUmaLinha())
        municipio = q.campo(0).inteiro();
    t.commit();
    // An absent row leaves 0 and fails here too. Requiring at least seven digits makes the first
    // two a state code; a shorter number would yield a wrong state and so a wrong CFOP.
    if (municipio < 1000000)
        throw ErroImportacao(MsgSemMunicipio);
    return QString::number(municipio).left(2);
}

ImportacaoNFe::Abertura ImportacaoNFe::abrir(const QString &arquivo, int destinacao, const QDate &data)
{
    cancelar();
    // Read before the file, so a company without municipality is refused before any note is parsed
    // or any counter number drawn.
    const QString ufEmpresa = ufDaEmpresa();

    // A TXT note first; only a file that is no TXT note is read as XML.
    bool lida = false;
    // Two outcomes differ here: an ErroNFe means a TXT note with an error and ends the opening
    // with its message, while a plain false or an empty list lets the XML attempt follow.
    try {
        lida = NFe.NotasFiscais.CarregarTXTDeArquivo(arquivo) && NFe.NotasFiscais.Count() > 0;
    } catch (const nfe::ErroNFe &e) {
        NFe.NotasFiscais.Clear();
        throw ErroImportacao(e.mensagem());
    }
    if (!lida) {
        // Drops whatever the TXT attempt may have left, so that the count below speaks only of the
        // XML.
        NFe.NotasFiscais.Clear();
        try {
            lida = NFe.NotasFiscais.CarregarDeArquivo(arquivo, false) && NFe.NotasFiscais.Count() > 0;
        } catch (const std::exception &) {
            lida = false;
        }
        if (!lida) {
            NFe.NotasFiscais.Clear();
            throw ErroImportacao(MsgArquivoInvalido);
        }
    }

    Abertura resultado;
    for (int i = 0; i < NFe.NotasFiscais.Count(); ++i) {
        const nfe::TNFe &nota = NFe.NotasFiscais[i].NFe;
        NotaEmImportacao n;
        n.indice = i;
        n.uid = GerarUID();
        n.cnpjFornecedor = nota.Emit.CNPJCPF.trimmed();
        // The supplier is resolved before the repetition check, because that check compares the
        // supplier code.
        n.fornecedor = BuscarFornecedor(n.cnpjFornecedor, i);

        CabecalhoEntrada &c = n.cabecalho;
        c.UID = n.uid;
        c.MODELO_NF = nota.Ide.mod;
        // A value outside 1 to 4 leaves the field empty and raises no error.
        if (destinacao >= 1 && destinacao <= 4)
            c.DESTINACAO = destinacao;
        c.SERIE = QString::number(nota.Ide.serie);
        // Padded to 9 digits: note 1234 becomes "000001234".
        c.DOCUMENTO = zerosAEsquerda(QString::number(nota.Ide.nNF), 9);
        c.DATA_EMISSAO = nota.Ide.dEmi.date();
        c.CHAVE_NFE = nfe::ChaveDeAcesso(nota);
        c.FORNECEDOR = n.fornecedor.COD;
        // Without a state in the note, the first two digits of the access key serve, since the key
        // begins with the state code.
        const QString ufNota = nota.Ide.cUF > 0 ? zerosAEsquerda(QString::number(nota.Ide.cUF), 2) : c.CHAVE_NFE.left(2);
        n.mesmoEstado = ufNota == ufEmpresa;
        // The first digit of an entry CFOP tells the origin: 1 for the same state, 2 for another
        // one.
        c.CFOP = n.mesmoEstado ? QStringLiteral("1102") : QStringLiteral("2102");

        // Never twice in stock: in the database, or twice in this file.
        bool repetida = false;
        {
            fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
            repetida = notaJaImportada(t, c);
            t.commit();
        }
        // The database cannot know the notes staged so far, as none is written yet. Both sides
        // were built by this same loop, so series and number compare directly, without stripping
        // zeros.
        for (const NotaEmImportacao &antes : m_notas)
            if ((!c.CHAVE_NFE.isEmpty() && antes.cabecalho.CHAVE_NFE == c.CHAVE_NFE)
                || (antes.cabecalho.FORNECEDOR == c.FORNECEDOR && antes.cabecalho.MODELO_NF == c.MODELO_NF
                    && antes.cabecalho.SERIE == c.SERIE && antes.cabecalho.DOCUMENTO == c.DOCUMENTO))
                repetida = true;
        // The notes before this one stay staged and the ones after it are not looked at, so
        // recusada and pendente() can both be true.
        if (repetida) {
            resultado.recusada = true;
            resultado.mensagem = MsgNotaJaImportada;
            break;
        }

        // Drawn only after the refusal above, so a repeated note uses up no entry number.
        c.COD = gerarCodigo(m_conexao, QStringLiteral("ENTRADA"), 6);
        c.DATA = data.isValid() ? data : c.DATA_EMISSAO;
        const nfe::TICMSTot &tot = nota.Total.ICMSTot;
        c.BASE_ICMS = tot.vBC;
        c.VALOR_ICMS = tot.vICMS;
        // This column takes the base of the tax substitution (vBCST); the note's own ICMS base
        // went to BASE_ICMS. Likewise VALORLIQUIDO holds the products' total, and VALOR the total
        // of the note.
        c.BASECALCULO = tot.vBCST;
        c.VALOR_ICMS_ST = tot.vST;
        c.VALORLIQUIDO = tot.vProd;
        c.VALOR_FRETE = tot.vFrete;
        c.VALOR_SEGURO = tot.vSeg;
        c.DESCONTO = tot.vDesc;
        c.VALOR_IPI = tot.vIPI;
        c.VALOR_PIS = tot.vPIS;
        c.VALOR_COFINS = tot.vCOFINS;
        c.OUTRAS_DESP = tot.vOutro;
        c.VALOR = tot.vNF;
        m_notas.push_back(std::move(n));
    }
    return resultado;
}

FornecedorNFe ImportacaoNFe::BuscarFornecedor(const QString &cnpj, int indice)
{
    FornecedorNFe f;
    f.CNPJ = cortar(cnpj, 15);
    dadosDoEmitente(f, NFe.NotasFiscais[indice].NFe.Emit);

    // An earlier note of this file already staged this supplier.
    for (const NotaEmImportacao &n : m_notas)
        if (n.fornecedor.CNPJ == f.CNPJ) {
            // The copy keeps the code drawn or found for the first note. Its flags are cleared
            // because the first note already carries the insert or refresh, so the notes have to
            // be saved in their staged order.
            FornecedorNFe mesmo = n.fornecedor;
            mesmo.novo = false;
            mesmo.atualizarIE = mesmo.atualizarEndereco = false;
            return mesmo;
        }

    fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
    // Should several rows share a CNPJ, the lowest code wins; the save uses the same order and so
    // picks the same supplier.
    fb::Comando q(t, QStringLiteral("SELECT COD, IE, IBGECIDADE FROM TBFORN WHERE CNPJ = :CNPJ ORDER BY COD"));
    q.definir(QStringLiteral("CNPJ"), f.CNPJ);
    if (q.executarUmaLinha()) {
        f.COD = q.campo(0).texto();
        f.atualizarIE = q.campo(1).texto().trimmed() != f.IE;
        // Only the municipality code is compared: a new street in the same city does not mark the
        // address for refresh.
        f.atualizarEndereco = q.campo(2).texto().trimmed() != f.IBGECIDADE;
        t.commit();
        return f;
    }
    t.commit();
    f.novo = true;
    f.CADASTRO = Ambiente::hoje();
    f.COD = gerarCodigo(m_conexao, QStringLiteral("Fornecedores"), 8);
    return f;
}

bool ImportacaoNFe::notaJaImportada(fb::Transacao &t, const CabecalhoEntrada &cab)
{
    const QString chave = cab.CHAVE_NFE.trimmed();
    // A note without key skips this search and is recognised by supplier, model, series and number
    // alone.
    if (!chave.isEmpty()) {
        fb::Comando q(t, QStringLiteral("SELECT FIRST 1 1 FROM TBENTRADAS WHERE NULLIF(TRIM(CHAVE_NFE), '') = :CHAVE"));
        q.definir(QStringLiteral("CHAVE"), chave);
        if (q.executarUmaLinha())
            return true;
    }
    if (cab.FORNECEDOR.isEmpty())
        return false;
    // The typed entry pads the number to 10 digits, the import to 9: compared without the zeros.
    fb::Comando q(t, QStringLiteral("SELECT FIRST 1 1 FROM TBENTRADAS WHERE FORNECEDOR = :F AND MODELO_NF = :M "
                                    "AND TRIM(LEADING '0' FROM TRIM(DOCUMENTO)) = :N "
                                    "AND TRIM(LEADING '0' FROM TRIM(COALESCE(SERIE, ''))) = :S"));
    // A stored "0000001234" and an imported "000001234" both become "1234". Series 0 becomes empty
    // on both sides and thus also matches a stored NULL series.
    q.definir(QStringLiteral("F"), cab.FORNECEDOR)
        .definir(QStringLiteral("M"), cab.MODELO_NF)
        .definir(QStringLiteral("N"), semZerosAEsquerda(cab.DOCUMENTO))
        .definir(QStringLiteral("S"), semZerosAEsquerda(cab.SERIE));
    return q.executarUmaLinha();
}

void ImportacaoNFe::gravarFornecedorECabecalho(fb::Transacao &t, NotaEmImportacao &nota)
{
    FornecedorNFe &f = nota.fornecedor;
    if (f.novo) {
        // Another workstation may have registered the supplier since the opening.
        fb::Comando q(t, QStringLiteral("SELECT FIRST 1 COD FROM TBFORN WHERE CNPJ = :CNPJ ORDER BY COD"));
        q.definir(QStringLiteral("CNPJ"), f.CNPJ);
        if (q.executarUmaLinha()) {
            // The code drawn at the opening gives way to the registered one, and the header must
            // follow, since the insert below reads it from there. Both refresh flags are false for
            // a supplier staged as new, so the row found is left as it is.
            f.COD = q.campo(0).texto();
            f.novo = false;
            nota.cabecalho.FORNECEDOR = f.COD;
        }
    }
    if (f.novo) {
        fb::Comando ins(t, QStringLiteral(
            "INSERT INTO TBFORN (COD, CNPJ, IE, NOME, FANTASIA, FONE, CEP, ENDERECO, COMPLEMENTO, BAIRRO, CIDADE, "
            "IBGECIDADE, IBGEUF, UF, CADASTRO, ATIVO) VALUES (:COD, :CNPJ, :IE, :NOME, :FANTASIA, :FONE, :CEP, :ENDERECO, "
            ":COMPLEMENTO, :BAIRRO, :CIDADE, :IBGECIDADE, :IBGEUF, :UF, :CADASTRO, -1)"));
        ins.definir(QStringLiteral("COD"), f.COD).definir(QStringLiteral("CADASTRO"), f.CADASTRO);
        // Each name must match a placeholder of the statement: a new column has to be added to the
        // column list, to VALUES and here.
        for (const auto &[nome, v] : {std::pair{"CNPJ", &f.CNPJ}, {"IE", &f.IE}, {"NOME", &f.NOME}, {"FANTASIA", &f.FANTASIA},
                                      {"FONE", &f.FONE}, {"CEP", &f.CEP}, {"ENDERECO", &f.ENDERECO},
                                      {"COMPLEMENTO", &f.COMPLEMENTO}, {"BAIRRO", &f.BAIRRO}, {"CIDADE", &f.CIDADE},
                                      {"IBGECIDADE", &f.IBGECIDADE}, {"IBGEUF", &f.IBGEUF}, {"UF", &f.UF}})
            definirTexto(ins, QString::fromLatin1(nome), *v);
        ins.executar();
        f.novo = false; // a second note of the file finds it
    } else {
        // A known supplier keeps its name, trade name, state and phone.
        if (f.atualizarIE) {
            fb::Comando up(t, QStringLiteral("UPDATE TBFORN SET IE = :IE WHERE COD = :COD"));
            definirTexto(up, QStringLiteral("IE"), f.IE).definir(QStringLiteral("COD"), f.COD);
            up.executar();
        }
        if (f.atualizarEndereco) {
            // The whole address is replaced as one unit, so that no part of the old city's address
            // remains beside the new one.
            fb::Comando up(t, QStringLiteral(
                "UPDATE TBFORN SET IBGECIDADE = :IBGECIDADE, IBGEUF = :IBGEUF, CEP = :CEP, ENDERECO = :ENDERECO, "
                "COMPLEMENTO = :COMPLEMENTO, BAIRRO = :BAIRRO, CIDADE = :CIDADE WHERE COD = :COD"));
            up.definir(QStringLiteral("COD"), f.COD);
            for (const auto &[nome, v] : {std::pair{"IBGECIDADE", &f.IBGECIDADE}, {"IBGEUF", &f.IBGEUF}, {"CEP", &f.CEP},
                                          {"ENDERECO", &f.ENDERECO}, {"COMPLEMENTO", &f.COMPLEMENTO},
                                          {"BAIRRO", &f.BAIRRO}, {"CIDADE", &f.CIDADE}})
                definirTexto(up, QString::fromLatin1(nome), *v);
            up.executar();
        }
        f.atualizarIE = f.atualizarEndereco = false;
    }

    const CabecalhoEntrada &c = nota.cabecalho;
    // Checked again on the save's own transaction, because the check at the opening may be out of
    // date. It comes after the supplier step so that it compares the final supplier code.
    if (notaJaImportada(t, c))
        throw ErroImportacao(MsgNotaJaImportada);
    fb::Comando ins(t, QStringLiteral(
        "INSERT INTO TBENTRADAS (COD, UID, MODELO_NF, DESTINACAO, SERIE, DOCUMENTO, DATA_EMISSAO, CHAVE_NFE, CFOP, DATA, "
        "FORNECEDOR, BASE_ICMS, VALOR_ICMS, BASECALCULO, VALOR_ICMS_ST, VALORLIQUIDO, VALOR_FRETE, VALOR_SEGURO, "
        "DESCONTO, VALOR_IPI, VALOR_PIS, VALOR_COFINS, OUTRAS_DESP, VALOR) VALUES (:COD, :UID, :MODELO_NF, :DESTINACAO, "
        ":SERIE, :DOCUMENTO, :DATA_EMISSAO, :CHAVE_NFE, :CFOP, :DATA, :FORNECEDOR, :BASE_ICMS, :VALOR_ICMS, :BASECALCULO, "
        ":VALOR_ICMS_ST, :VALORLIQUIDO, :VALOR_FRETE, :VALOR_SEGURO, :DESCONTO, :VALOR_IPI, :VALOR_PIS, :VALOR_COFINS, "
        ":OUTRAS_DESP, :VALOR)"));
    ins.definir(QStringLiteral("COD"), c.COD)
        .definir(QStringLiteral("MODELO_NF"), c.MODELO_NF)
        .definir(QStringLiteral("DESTINACAO"), c.DESTINACAO)
        .definir(QStringLiteral("SERIE"), c.SERIE)
        .definir(QStringLiteral("DOCUMENTO"), c.DOCUMENTO)
        .definir(QStringLiteral("CFOP"), c.CFOP)
        .definir(QStringLiteral("FORNECEDOR"), c.FORNECEDOR);
    definirTexto(ins, QStringLiteral("UID"), c.UID);
    definirTexto(ins, QStringLiteral("CHAVE_NFE"), c.CHAVE_NFE);
    // An invalid date, such as a missing emission date, is stored as NULL.
    for (const auto &[nome, d] : {std::pair{"DATA_EMISSAO", &c.DATA_EMISSAO}, {"DATA", &c.DATA}})
        d->isValid() ? ins.definir(QString::fromLatin1(nome), *d) : ins.definirNulo(QString::fromLatin1(nome));
    for (const auto &[nome, v] :
         {std::pair{"BASE_ICMS", c.BASE_ICMS}, {"VALOR_ICMS", c.VALOR_ICMS}, {"BASECALCULO", c.BASECALCULO},
          {"VALOR_ICMS_ST", c.VALOR_ICMS_ST}, {"VALORLIQUIDO", c.VALORLIQUIDO}, {"VALOR_FRETE", c.VALOR_FRETE},
          {"VALOR_SEGURO", c.VALOR_SEGURO}, {"DESCONTO", c.DESCONTO}, {"VALOR_IPI", c.VALOR_IPI},
          {"VALOR_PIS", c.VALOR_PIS}, {"VALOR_COFINS", c.VALOR_COFINS}, {"OUTRAS_DESP", c.OUTRAS_DESP},
          {"VALOR", c.VALOR}})
        ins.definir(QString::fromLatin1(nome), v);
    // Only a duplicate key is turned into the user's message; other database errors pass to the
    // caller unchanged. The check above cannot see a row that another transaction has not
    // committed yet, so the index has the last word.
    try {
        ins.executar();
    } catch (const fb::ErroChaveDuplicada &) {
        // The unique key index: another workstation saved the same note first.
        throw ErroImportacao(MsgNotaJaImportada);
    }
}

} // namespace estoque
