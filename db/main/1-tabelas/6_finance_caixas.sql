-- Cash boxes of the shop, as the cash-box register keeps them; COD from the counter "CAIXAS".
CREATE TABLE TBCAIXAS (
    COD        CHAR(8) NOT NULL,
    DESCRICAO  CHAR(25),
    TERMINAL   CHAR(8),
    ATIVO      CHAR(3),
    CONSTRAINT PK_TBCAIXAS PRIMARY KEY (COD)
);

-- A seller's instalments paid in a period (the commissions on receipts).
CREATE INDEX IX_TBCREDIARIO_VENDEDOR_PAG ON TBCREDIARIO (VENDEDOR, DATAPAGAMENTO);

-- The cash-box codes that have entries (the daily view's list), one index step per code.
CREATE INDEX IX_TBCAIXA_CAIXA ON TBCAIXA (CAIXA);
