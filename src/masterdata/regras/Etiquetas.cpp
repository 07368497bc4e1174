/*
 * Gathers the options of a label print from two tables into one OpcoesEtiqueta within a single
 * read-only transaction. The workstation's row comes first, then the general options, and neither
 * read depends on the other finding a row. A missing row or a null column leaves its field empty.
 */
#include "masterdata/regras/Etiquetas.h"

OpcoesEtiqueta lerOpcoesEtiqueta(fb::Conexao &conexao, const QString &caixa)
{
    OpcoesEtiqueta o;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    {
        fb::Comando c(t, QStringLiteral("SELECT MODELO_COD_BARRAS, PORTA_IMP_BARRAS, LOJA, CAB1, CAB2, TEMPERATURA "
                                        "FROM TBOPCOES WHERE CAIXA = :CAIXA"));
        c.definir(QStringLiteral("CAIXA"), caixa);
        if (c.executarUmaLinha()) {
            // The null test comes before the number is read, so an option never filled in stays
            // none and is not taken for a real 0.
            if (!c.campo(0).nulo())
                o.modelo = static_cast<int>(c.campo(0).inteiro());
            o.porta = c.campo(1).textoOpt();
            o.loja = c.campo(2).textoOpt();
            o.cab1 = c.campo(3).textoOpt();
            o.cab2 = c.campo(4).textoOpt();
            if (!c.campo(5).nulo())
                o.temperatura = static_cast<int>(c.campo(5).inteiro());
        }
    }
    {
        // Should the table hold several rows, the one with the lowest ID counts.
        fb::Comando c(t, QStringLiteral("SELECT FIRST 1 TIPO_ETQ, DIASCOBRANCA FROM TBOPCOESGERAIS ORDER BY ID"));
        if (c.executarUmaLinha()) {
            o.tipoEtq = c.campo(0).textoOpt();
            if (!c.campo(1).nulo())
                o.diasCobranca = static_cast<int>(c.campo(1).inteiro());
        }
    }
    t.commit();
    return o;
}
