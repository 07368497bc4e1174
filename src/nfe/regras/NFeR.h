#pragma once

// Fills a TNFe from the text of one NF-e XML document (layouts 2.00 to 4.00), group by group.

#include "nfe/regras/LeitorXML.h"
#include "nfe/regras/NFe.h"

namespace nfe {

class TNFeR {
public:
    explicit TNFeR(TNFe &nfe) : NFe(nfe) {}

    // Reads the document in Leitor's Arquivo. True whenever it returns; bad content raises ErroNFe
    // ("Não encontrei o atributo: Id", "Não encontrei o atributo: versao", a field that does not
    // hold its type) and the document keeps what was read before.
    bool LerDocumento();

    TLeitor Leitor;
    TNFe &NFe;

private:
    void lerIde();
    void lerEmit();
    void lerAvulsa();
    void lerDest();
    void lerLocal(TLocal &local);
    void lerItens();
    void lerItem(TDetCollectionItem &item);
    void lerImposto(TDetCollectionItem &item);
    void lerTotal();
    void lerTransp();
    void lerCobr();
    void lerPag();
    void lerInfAdic();
    void lerCana();
    void lerProtocolo();
};

// True when the text holds a signature element ("<signature" in any case).
bool ContemAssinatura(QStringView texto);

} // namespace nfe
