#pragma once

#include "platform/Firebird.h"
#include "platform/relatorio/Relatorio.h"

#include <QString>

#include <memory>

// The printable customer card "FICHA DO CLIENTE": the store block of this cash box, then the
// customer's data, personal data, contacts, work and the full date. The detail band alternates
// light grey and white.
class TfrmFichaClientes {
public:
    // The card of customer `cod` with the option row of cash box `caixa`; both read at once.
    TfrmFichaClientes(fb::Conexao &conexao, const QString &caixa, const QString &cod);

    std::shared_ptr<const rel::Relatorio> relatorio() const { return m_relatorio; }
    // Shows the preview (through the program's preview entry point).
    void visualizar();

private:
    std::shared_ptr<rel::Relatorio> m_relatorio;
};
