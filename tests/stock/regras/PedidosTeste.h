/*
 * Seeds the database for purchase order tests. The three products share an ideal stock of 10 but
 * stand differently against it: one has 4, one has 12 and one has no stock value.
 */
#pragma once

#include "support/BancoTeste.h"

#include "platform/Ambiente.h"
#include "support/Decimais.h"

// A supplier and three products with purchase costs, stock and ideal stock, on a fixed day.
class PedidosTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        Ambiente::definirAgora(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        executar("INSERT INTO TBFORN (COD, NOME, ENDERECO) VALUES ('00000005', 'DISTRIBUIDORA SOL', 'RUA B, 2')");
        executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, BARRAS, REFERENCIA, CUSTO_C, PRECO, UNIDADE_C, UND, "
                 "ESTOQUE, ESTOQUEIDEAL_C) VALUES ('00000001', 'ARROZ 5KG', '7891000000011', 'ARZ5', 1.235, 2.5, "
                 "'FARDO', 'FD', 4, 10)");
        executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, CUSTO_C, ESTOQUE, ESTOQUEIDEAL_C) VALUES ('00000002', "
                 "'FEIJAO', 0, 12, 10)");
        // ESTOQUE is NULL, not 0: in SQL, arithmetic and comparisons with it give NULL unless the
        // query provides for it.
        executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, CUSTO_C, ESTOQUE, ESTOQUEIDEAL_C) VALUES ('00000003', "
                 "'ACUCAR', 3, NULL, 10)");
    }
    void TearDown() override
    {
        // Without this reset the fixed time would outlive the fixture.
        Ambiente::definirAgora({});
        BancoTeste::TearDown();
    }
};
