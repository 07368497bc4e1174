-- Data import and maintenance: the legacy counter table and what the code repairs look up.

-- The counters of the program's older generation: one row, one text column per counter. Read
-- only by the counter migration; a new installation has no row.
CREATE TABLE TBCODIGOS (
    CADCHEQUES    VARCHAR(8),
    CARTOES       VARCHAR(8),
    CONTASP       VARCHAR(8),
    CONTASR       VARCHAR(8),
    CLIENTES      VARCHAR(8),
    GRUPOS        VARCHAR(8),
    FORNECEDORES  VARCHAR(8),
    GRUPOSSUB     VARCHAR(8),
    PRODUTOS      VARCHAR(8),
    MOVCC         VARCHAR(8),
    VENDAS        VARCHAR(8)
);

-- Every column of another table that holds a product, customer or instalment code (TIPO
-- "PRODUTO", "CLIENTE", "PARCELA"), in the main or the auxiliary database (BANCO "PRINCIPAL",
-- "AUXILIAR"). A code repair carries a new code to each of them in its own transaction, except
-- where a trigger of the database does it (SEGUE "S"). A table that keeps one of
-- these codes gets its row here (db/main/3-dados/7_reparos.sql) and an index on the column.
CREATE TABLE TBCOLUNAS_CODIGO (
    TIPO    VARCHAR(10) NOT NULL,
    BANCO   VARCHAR(10) NOT NULL,
    TABELA  VARCHAR(31) NOT NULL,
    COLUNA  VARCHAR(31) NOT NULL,
    SEGUE   CHAR(1) DEFAULT 'N' NOT NULL,
    CONSTRAINT PK_TBCOLUNAS_CODIGO PRIMARY KEY (TIPO, BANCO, TABELA, COLUNA)
);

-- The reference checks look every code up in these columns.
CREATE INDEX IX_TBENTRADAS_TEMP_PRODUTO ON TBENTRADAS_TEMP (PRODUTO);
CREATE INDEX IX_TBPRODUTO_IMPXML_CODPROD ON TBPRODUTO_IMPXML (CODPRODUTO);
CREATE INDEX IX_TBPRODCOMP_PRODUTO ON TBPRODCOMP (PRODUTO);
CREATE INDEX IX_TBPRODUCAO_PRODUTO ON TBPRODUCAO (PRODUTO);
CREATE INDEX IX_TBPRODUCAOCT_CODMP ON TBPRODUCAOCT (CODMP);
CREATE INDEX IX_TBPEDDETALHES_PRODUTO ON TBPEDDETALHES (PRODUTO);
CREATE INDEX IX_TBVENDASDET_PRODUTO ON TBVENDASDET (PRODUTO);
CREATE INDEX IX_TBCREDIARIO_EST_CLIENTE ON TBCREDIARIO_EST (CLIENTE);
CREATE INDEX IX_TBCHEQUESR_CLIENTE ON TBCHEQUESR (CLIENTE);
CREATE INDEX IX_TBRECIBOS_DOCUMENTO ON TBRECIBOS (DOCUMENTO);
CREATE INDEX IX_TBRECIBOSDET_DOC ON TBRECIBOSDET (DOC);
CREATE INDEX IX_TBHISTCLIENTE_DOC ON TBHISTCLIENTE (DOC);
