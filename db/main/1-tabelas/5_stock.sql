-- Stock: NCM codes and stock movements.

CREATE GENERATOR GEN_NCM_ID;

CREATE TABLE NCM (
    ID         INTEGER NOT NULL,
    NCMCOD     CHAR(8),
    -- Searched without regard to accents: "ALGODAO" finds "algodão".
    DESCRICAO  VARCHAR(500) COLLATE UNICODE_CI_AI,
    CONSTRAINT PK_NCM PRIMARY KEY (ID)
);
CREATE INDEX IX_NCM_NCMCOD ON NCM (NCMCOD);

-- One row per stock movement of an item (a product, or an item of a size/colour grid). The
-- newest row (highest ID) carries the item's current stock. ID, SALDOANTES, SALDO and ESTOQUE
-- are filled by the database (trigger TG_TBESTOQUESDET_SALDO), never by a client.
CREATE GENERATOR GEN_TBESTOQUESDET_ID;

CREATE TABLE TBESTOQUESDET (
    ID          INTEGER NOT NULL,
    LOJA        VARCHAR(8),
    PRODUTO     VARCHAR(8),
    MOVIMENTO   VARCHAR(8),
    DATA        DATE,
    HORA        TIME,
    ENTRADA     DECIMAL(18,3),
    SAIDA       DECIMAL(18,3),
    SALDOANTES  DECIMAL(18,3),
    SALDO       DECIMAL(18,3),
    ESTOQUE     DECIMAL(18,2),
    HISTORICO   VARCHAR(40),
    MD5         INTEGER,
    CONSTRAINT PK_TBESTOQUESDET PRIMARY KEY (ID)
);
CREATE INDEX IX_TBESTOQUESDET_PRODUTO ON TBESTOQUESDET (PRODUTO, ID);
CREATE DESCENDING INDEX IX_TBESTOQUESDET_PRODUTO_D ON TBESTOQUESDET (PRODUTO, ID);
CREATE INDEX IX_TBESTOQUESDET_DATA ON TBESTOQUESDET (DATA);

-- One row per stock item that has movements: the movement trigger locks it, so the movements
-- of one item are numbered and balanced one at a time, by every workstation and the tills.
CREATE TABLE TBESTOQUESTRAVA (
    PRODUTO  VARCHAR(8) NOT NULL,
    ID       INTEGER,
    CONSTRAINT PK_TBESTOQUESTRAVA PRIMARY KEY (PRODUTO)
);
