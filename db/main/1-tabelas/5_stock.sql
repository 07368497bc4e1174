-- Stock: NCM codes, stock movements and stock entries.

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
-- A product's stock at a date: its newest movement dated on or before it, one look-up.
CREATE DESCENDING INDEX IX_TBESTOQUESDET_PRODUTO_DATA ON TBESTOQUESDET (PRODUTO, DATA, ID);

-- One row per stock item that has movements: the movement trigger locks it, so the movements
-- of one item are numbered and balanced one at a time, by every workstation and the tills.
CREATE TABLE TBESTOQUESTRAVA (
    PRODUTO  VARCHAR(8) NOT NULL,
    ID       INTEGER,
    CONSTRAINT PK_TBESTOQUESTRAVA PRIMARY KEY (PRODUTO)
);

-- Stock entries: one header per supplier invoice brought into stock, one item row per line of
-- the invoice. Item rows are told apart by ID (the NF-e import writes COD "000000" on all).
CREATE TABLE TBENTRADAS (
    COD                    CHAR(6) NOT NULL,
    DATA                   DATE,
    DOCUMENTO              CHAR(10),
    FORNECEDOR             CHAR(8),
    VALOR                  DECIMAL(18,3),
    DESCONTO               DECIMAL(18,3),
    VALORLIQUIDO           DECIMAL(18,3),
    SERIE                  CHAR(10),
    MODELO_NF              INTEGER,
    EMISSAO                DATE,
    BASECALCULO            DECIMAL(18,3),
    PEDIDO                 VARCHAR(8),
    CFOP                   VARCHAR(4),
    CHAVE_NFE              VARCHAR(44),
    VALOR_PIS              DECIMAL(18,2),
    VALOR_COFINS           DECIMAL(18,2),
    VALOR_IPI              DECIMAL(18,2),
    VALOR_ICMS             DECIMAL(18,2),
    BASE_ICMS              DECIMAL(18,2),
    BASE_IPI               DECIMAL(18,2),
    DATA_EMISSAO           DATE,
    VALOR_ICMS_ST          DECIMAL(18,2),
    VALOR_IPI_ST           DECIMAL(18,2),
    VALOR_PIS_ST           DECIMAL(18,2),
    VALOR_CONFINS_ST       DECIMAL(18,2),
    VALOR_FRETE            DECIMAL(18,2),
    VALOR_SEGURO           DECIMAL(18,2),
    VALOR_ABT_N_TRIBUTADO  DECIMAL(18,2),
    ITENS                  DECIMAL(18,2),
    OUTRAS_DESP            DECIMAL(18,2),
    DESTINACAO             INTEGER,
    UID                    VARCHAR(32),
    CONSTRAINT PK_TBENTRADAS PRIMARY KEY (COD)
);
CREATE INDEX IX_TBENTRADAS_FORNECEDOR ON TBENTRADAS (FORNECEDOR);

CREATE GENERATOR GEN_TBENTRADASDET_ID;

CREATE TABLE TBENTRADASDET (
    ID                  INTEGER NOT NULL,
    COD                 CHAR(6),
    ENTRADA             CHAR(6),
    DATA                DATE,
    PRODUTO             CHAR(8),
    QUANT               DECIMAL(18,3),
    LOTE                CHAR(20),
    VALOR               DOUBLE PRECISION,
    TOTAL               DOUBLE PRECISION,
    FORNECEDOR          VARCHAR(8),
    PRECO_VENDA         DECIMAL(18,3),
    CFOP_PROD           VARCHAR(4),
    UND                 VARCHAR(20),
    RELACAO             DECIMAL(18,2),
    FRETE               DECIMAL(18,2),
    AGREGADO            DECIMAL(18,2),
    DESCONTO            DECIMAL(18,2),
    CUSTOREAL           DECIMAL(18,2),
    IPI                 DECIMAL(18,2),
    CFOP                VARCHAR(4),
    DESTINACAO          INTEGER,
    QEMBALAGEM          DECIMAL(18,4),
    QNT_UND_VENDA       DECIMAL(18,2),
    CUSTO_UND_VENDA     DECIMAL(18,2),
    QNT_UND_TRIBUTACAO  DECIMAL(18,2),
    TIPO                CHAR(1),
    CONSTRAINT PK_TBENTRADASDET PRIMARY KEY (ID)
);
CREATE INDEX IX_TBENTRADASDET_ENTRADA ON TBENTRADASDET (ENTRADA);
-- A product's newest entry items first (the product register lists the last ten).
CREATE DESCENDING INDEX IX_TBENTRADASDET_PRODUTO_D ON TBENTRADASDET (PRODUTO, ID);

-- Purchase orders to suppliers: a header and its items. Orders never touch stock; the process
-- that marks an order delivered (ENTREGUE "S") is outside the program.
CREATE TABLE TBPEDIDOS (
    COD         VARCHAR(8) NOT NULL,
    FORNECEDOR  VARCHAR(8),
    DATA        DATE,
    PREVISAO    DATE,
    VALOR       DECIMAL(18,2),
    ENTREGUE    CHAR(1),
    EMPRESA     CHAR(8),
    CONSTRAINT PK_TBPEDIDOS PRIMARY KEY (COD)
);
CREATE INDEX IX_TBPEDIDOS_DATA ON TBPEDIDOS (DATA);

CREATE TABLE TBPEDDETALHES (
    COD         VARCHAR(8) NOT NULL,
    PEDIDO      VARCHAR(8),
    FORNECEOR   VARCHAR(8),
    DATA        DATE,
    PREVISAO    DATE,
    PRODUTO     VARCHAR(8),
    PRECO       DECIMAL(18,2),
    QUANTIDADE  DECIMAL(18,2),
    TOTAL       DECIMAL(18,2),
    ENTREGUE    CHAR(1),
    EMPRESA     VARCHAR(8),
    CONSTRAINT PK_TBPEDDETALHES PRIMARY KEY (COD)
);
CREATE INDEX IX_TBPEDDETALHES_PEDIDO ON TBPEDDETALHES (PEDIDO);

-- Products by group (price readjustment of one group), and the order pick list's reading order:
-- description, then code, so the key is unique and the list can be read from any point.
CREATE INDEX IX_TBPRODUTOS_GRUPO ON TBPRODUTOS (GRUPO);
CREATE INDEX IX_TBPRODUTOS_ORDEM ON TBPRODUTOS COMPUTED BY (COALESCE(DESCRICAO, '') || ASCII_CHAR(1) || COD);
CREATE DESCENDING INDEX IX_TBPRODUTOS_ORDEM_D ON TBPRODUTOS COMPUTED BY (COALESCE(DESCRICAO, '') || ASCII_CHAR(1) || COD);
