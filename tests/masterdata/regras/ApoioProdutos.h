/*
 * Gives the product tests a fixed starting point: SetUp saves the global NivelAcesso, sets it to 1
 * and adjusts the options row, and TearDown puts the global back so that later tests in the same
 * process see the old value.
 */
#pragma once

// A database with the shop's options set for the product tests, and products put in directly.

#include "shell/regras/Usuarios.h"
#include "support/BancoTeste.h"

class ProdutosBanco : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        m_nivel = NivelAcesso;
        NivelAcesso = 1;
        executar(QStringLiteral("UPDATE TBOPCOES SET LOJA = 'LOJA TESTE', LEITORFIXO = 'N' WHERE CAIXA = '001'"));
    }
    void TearDown() override
    {
        NivelAcesso = m_nivel;
        BancoTeste::TearDown();
    }
    // extra and valores are pasted right after CUSTO and 5, so when used each must start with a
    // comma, and both must cover the same columns in the same order.
    void produto(const QString &cod, const QString &descricao, const QString &barras = {}, const QString &extra = {},
                 const QString &valores = {})
    {
        executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, BARRAS, UNIDADE, UNIDADE_C, UND, UNDC, "
                                "RELACAO, PRECO, CUSTO%1) VALUES ('%2', '%3', %4, 'UNIDADE', 'UNIDADE', 'UN', 'UN', 1, "
                                "10, 5%5)")
                     .arg(extra, cod, descricao, barras.isEmpty() ? QStringLiteral("NULL") : u'\'' + barras + u'\'',
                          valores));
    }
    int m_nivel = 0;
};
