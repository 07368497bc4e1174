/*
 * Sets up the data the tax-rate list is checked against: eight products, their stock movements and
 * two NCM rows, written by SetUp before each test. A test passes a filter to listar, which has
 * montarConsultaNCM build the statement, runs it and reduces the rows to a set of one-digit codes
 * to compare with the expected ones.
 */
#pragma once

// The products, movements and NCM table of the tax-rate tests.

#include "masterdata/regras/AliquotasNCM.h"
#include "masterdata/regras/Produtos.h"
#include "platform/ModeloConsulta.h"
#include "support/BancoTeste.h"

#include <set>

using Codigos = std::set<QString>;

class AliquotasNCMTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // Listed products have stock above zero after their newest movement.
        produto(1, "CAMISA AZUL", "NULL", 5);
        produto(2, "CAMISA BRANCA", "'61051000'", 3);
        produto(3, "BLUSA CAMISA", "''", 2);
        // Enters 2 and leaves 2, so its stock is 0 and a search for CAMISA must not list it;
        // product 5 gets no movement at all and stays out too.
        produto(4, "CAMISA ZERADA", "NULL", 2, -2);
        produto(5, "CAMISA SEM MOVIMENTO", "NULL");
        produto(6, "CALCA JEANS", "NULL", 1);
        produto(7, "CALCA SOCIAL", "'61051000'", 1);
        produto(8, "AGUA D'AGUA", "NULL", 1);
        executar(QStringLiteral("INSERT INTO NCM (ID, NCMCOD, DESCRICAO) VALUES (1, '61051000', 'CAMISAS')"));
        executar(QStringLiteral("INSERT INTO NCM (ID, NCMCOD, DESCRICAO) VALUES (2, '62052000', 'CAMISAS DE ALGODAO')"));
    }
    // ncm goes into the statement as written, so the caller passes NULL or a quoted literal; only
    // descricao has its apostrophes doubled. saida is given as a negative quantity.
    void produto(int n, const char *descricao, const char *ncm, int entrada = 0, int saida = 0)
    {
        const QString cod = completarZeros(QString::number(n), 8);
        executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, NCM, SIT_TRIBUTARIA, ICMS, ICMS_RED, PRECO) "
                                "VALUES ('%1', '%2', %3, '000', 18, 0, 10)")
                     .arg(cod, QString::fromUtf8(descricao).replace(u'\'', QStringLiteral("''")), QString::fromUtf8(ncm)));
        fb::Transacao t(*db);
        for (int q : {entrada, saida})
            if (q != 0)
                Produtos::lancarMovimento(t, cod, Decimal::deInteiro(q), QStringLiteral("TESTE"));
        t.commit();
    }
    Codigos listar(const FiltroNCM &f)
    {
        const ConsultaNCM c = montarConsultaNCM(f);
        EXPECT_EQ(c.estado, ConsultaNCM::Pronta);
        ModeloConsulta m;
        m.abrir(*db, c.sql, c.parametros);
        m.buscarTudo();
        Codigos r;
        // Only the last digit of COD is kept, so 00000003 becomes 3; product numbers above 9 would
        // collide in the set.
        for (int i = 0; i < m.rowCount(); ++i)
            r.insert(m.valor(i, QStringLiteral("COD")).toString().right(1));
        return r;
    }
    QString ncm(int n) { return valor(QStringLiteral("SELECT COALESCE(NCM, '<nulo>') FROM TBPRODUTOS WHERE COD = '%1'").arg(n, 8, 10, QChar(u'0'))); }
};
