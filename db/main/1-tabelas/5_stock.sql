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
-- are filled by the database (trigger TG_TBESTOQUESDET_SALDO), never by a client. ESTOQUE is
-- SALDO with two places, as the installed database has it; the stock is read from SALDO, whose
-- three places keep a weighed product's grams.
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
-- A product's movements, newest first: its current stock is the first entry (one look-up), and
-- the same index finds all of a product's movements. Every movement writes one entry here, so
-- there is no ascending twin.
CREATE DESCENDING INDEX IX_TBESTOQUESDET_PRODUTO_D ON TBESTOQUESDET (PRODUTO, ID);
CREATE INDEX IX_TBESTOQUESDET_DATA ON TBESTOQUESDET (DATA);
-- A product's movements by day, newest first: its stock at a date (the newest movement dated on
-- or before it, one look-up), its history of a period.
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
-- An item's quantities keep the four places of a note's (QUANT, QNT_UND_TRIBUTACAO); the stock it
-- makes in sale units (QNT_UND_VENDA) keeps the three of a movement.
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
-- An NF-e already entered: its supplier and number without the leading zeros.
CREATE INDEX IX_TBENTRADAS_FORN_NUMERO ON TBENTRADAS COMPUTED BY (FORNECEDOR || TRIM(LEADING '0' FROM TRIM(DOCUMENTO)));
-- One entry per NF-e access key, whichever workstation saves it; entries without a key are many.
CREATE UNIQUE INDEX IX_TBENTRADAS_CHAVE_NFE ON TBENTRADAS COMPUTED BY (NULLIF(TRIM(CHAVE_NFE), ''));

CREATE GENERATOR GEN_TBENTRADASDET_ID;

CREATE TABLE TBENTRADASDET (
    ID                  INTEGER NOT NULL,
    COD                 CHAR(6),
    ENTRADA             CHAR(6),
    DATA                DATE,
    PRODUTO             CHAR(8),
    QUANT               DECIMAL(18,4),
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
    QNT_UND_VENDA       DECIMAL(18,3),
    CUSTO_UND_VENDA     DECIMAL(18,2),
    QNT_UND_TRIBUTACAO  DECIMAL(18,4),
    TIPO                CHAR(1),
    -- "S" once the item is in stock (trigger TG_ESTOQUE_ENTRADA posts it when it turns "S").
    LANCADO             CHAR(1) DEFAULT 'N',
    CONSTRAINT PK_TBENTRADASDET PRIMARY KEY (ID)
);
CREATE INDEX IX_TBENTRADASDET_ENTRADA ON TBENTRADASDET (ENTRADA);
-- A product's newest entry items first (the product register lists the last ten).
CREATE DESCENDING INDEX IX_TBENTRADASDET_PRODUTO_D ON TBENTRADASDET (PRODUTO, ID);

-- NF-e import staging: one row per item of the note being imported. ID from the counter
-- "IMPORTARXML"; CADASTAR and ALTUALIZAR_DESCRICAO are spelt as the installed database has them.
CREATE TABLE TBPRODUTO_IMPXML (
    ID                      INTEGER NOT NULL,
    ITEM                    INTEGER,
    PRODUTO                 VARCHAR(60),
    CODPRODUTO              VARCHAR(8),
    BARRAS                  VARCHAR(14),
    DESCRICAO               VARCHAR(60),
    NCM                     VARCHAR(8),
    CFOP                    VARCHAR(4),
    CFOP_ENTRADA            VARCHAR(4),
    UND                     VARCHAR(20),
    QUANTIDADE              DECIMAL(18,4),
    VALORUND                DECIMAL(18,4),
    UND_G                   VARCHAR(20),
    VALOR_UND_G             DECIMAL(18,4),
    QNT_UND_G               DECIMAL(18,4),
    RELACAO                 DECIMAL(18,2),
    CADASTAR                CHAR(1),
    USARBARRAS              CHAR(1),
    CHAVENFE                VARCHAR(44),
    ICM_ORIG                VARCHAR(1),
    ICM_CST                 VARCHAR(2),
    ICM_CSON                VARCHAR(3),
    ICM_MODBC               DECIMAL(18,2),
    ICM_MODBCST             DECIMAL(18,2),
    ICM_PREDBC              DECIMAL(18,2),
    ICM_VBC                 DECIMAL(18,2),
    ICM_PICMS               DECIMAL(18,2),
    ICM_VICMS               DECIMAL(18,2),
    ICM_PMVAST              DECIMAL(18,2),
    ICM_PREDBCST            DECIMAL(18,2),
    ICM_VBCST               DECIMAL(18,2),
    ICM_PICMSST             DECIMAL(18,2),
    ICM_VICMSST             DECIMAL(18,2),
    ICM_VBCSTRET            DECIMAL(18,2),
    ICM_VICMSSTRET          DECIMAL(18,2),
    ICM_PCREDSN             DECIMAL(18,2),
    ICM_VCREDICMSSN         DECIMAL(18,2),
    IPI_CST                 VARCHAR(10),
    IPI_CLENQ               VARCHAR(10),
    IPI_CNPJPROD            VARCHAR(15),
    IPI_CSELO               VARCHAR(15),
    IPI_QSELO               VARCHAR(15),
    IPI_CENQ                VARCHAR(15),
    IPI_VBC                 DECIMAL(18,2),
    IPI_QUNID               DECIMAL(18,2),
    IPI_VUNID               DECIMAL(18,2),
    IPI_PIPI                DECIMAL(18,2),
    IPI_VIPI                DECIMAL(18,2),
    PIS_CST                 VARCHAR(10),
    PIS_VBC                 DECIMAL(18,2),
    PIS_PPIS                DECIMAL(18,2),
    PIS_VPIS                DECIMAL(18,2),
    PIS_QBCPROD             DECIMAL(18,2),
    PIS_VALIQPROD           DECIMAL(18,2),
    PISST_VBC               DECIMAL(18,2),
    PISST_PPIS              DECIMAL(18,2),
    PISST_QBCPROD           DECIMAL(18,2),
    PISST_VALIQPROD         DECIMAL(18,2),
    PISST_VPIS              DECIMAL(18,2),
    COFINS_CST              VARCHAR(10),
    COFINS_VBC              DECIMAL(18,2),
    COFINS_PCOFINS          DECIMAL(18,2),
    COFINS_VCOFINS          DECIMAL(18,2),
    COFINS_QBCPROD          DECIMAL(18,2),
    COFINS_VALIQPROD        DECIMAL(18,2),
    COFINSST_VBC            DECIMAL(18,2),
    COFINSST_PCOFINS        DECIMAL(18,2),
    COFINSST_QBCPROD        DECIMAL(18,2),
    COFINSST_VALIQPROD      DECIMAL(18,2),
    COFINSST_VCOFINS        DECIMAL(18,2),
    MARGEM                  DECIMAL(18,2),
    PRECO_DE_VENDA          DECIMAL(18,2),
    REFERENCIA              VARCHAR(15),
    QXML                    DECIMAL(18,4),
    VALORXML                DECIMAL(18,2),
    QNT_EST_VENDA           DECIMAL(18,3),
    UND_EST_VENDA           VARCHAR(25),
    UND_XML_ENTRADA         VARCHAR(30),
    UND_XML_TRIBUTADA       VARCHAR(30),
    XML_DESCONTO_ITEM       DECIMAL(18,2),
    XML_TOTAL_LIQUIDO_ITEM  DECIMAL(18,2),
    XML_VALOR_ITEM          DECIMAL(18,2),
    ID_ENTRADA              VARCHAR(32),
    DATAHORA                TIMESTAMP,
    XML_ITEM_VOUTRO         DECIMAL(18,2),
    XML_ITEM_VFRETE         DECIMAL(18,2),
    XML_ITEM_VSEGURO        DECIMAL(18,2),
    XML_ITEM_VPROD          DECIMAL(18,2),
    CEST                    VARCHAR(10),
    RELACAO_UNDT_UNDV       DECIMAL(18,4),
    TR                      INTEGER,
    ALTUALIZAR_DESCRICAO    CHAR(1),
    CONSTRAINT PK_TBPRODUTO_IMPXML PRIMARY KEY (ID)
);

-- The supplier code map: a supplier's own product code (FORNECEDOR is the supplier's CNPJ/CPF,
-- not its code) linked to our product.
CREATE GENERATOR GEN_TBENTRADAS_AX_ID;

CREATE TABLE TBENTRADAS_AX (
    ID             INTEGER NOT NULL,
    FORNECEDOR     VARCHAR(20),
    COD_PROD_FORN  VARCHAR(60),
    CODPRODUTO     VARCHAR(8),
    RELACAO        DECIMAL(18,2),
    CONSTRAINT PK_TBENTRADAS_AX PRIMARY KEY (ID)
);
CREATE INDEX IX_TBENTRADAS_AX_FORN ON TBENTRADAS_AX (FORNECEDOR, COD_PROD_FORN);
CREATE INDEX IX_TBENTRADAS_AX_PRODUTO ON TBENTRADAS_AX (CODPRODUTO);

-- Tax rules of entries by the CFOP on the supplier's note and the goods' destination (TIPO).
-- No window writes it.
CREATE GENERATOR GEN_TBTRIBUTACAO_ID;

CREATE TABLE TBTRIBUTACAO (
    ID                     INTEGER NOT NULL,
    REGIME                 INTEGER,
    TIPO                   INTEGER,
    CFOP_NOTA_ENTRADA      VARCHAR(4),
    CFOP_ENTRADA           VARCHAR(4),
    CFOP_VENDA             VARCHAR(4),
    CFOP_DEVOL_FORNECEDOR  VARCHAR(4),
    CFOP_DEVOL_CLIENTE     VARCHAR(4),
    CST_CSOSN_VENDA        VARCHAR(4),
    CST_DEVOL_FORNECEDOR   VARCHAR(4),
    CST_DEVOL_CLIENTE      VARCHAR(4),
    CST_PIS                VARCHAR(4),
    CST_COFINS             VARCHAR(4),
    ICMS_ALIC              DECIMAL(18,2),
    CONSTRAINT PK_TBTRIBUTACAO PRIMARY KEY (ID)
);
CREATE INDEX IX_TBTRIBUTACAO_CFOP_TIPO ON TBTRIBUTACAO (CFOP_NOTA_ENTRADA, TIPO);

-- Items of a typed entry staged for posting, and the entry's row in the pending list.
CREATE GENERATOR GEN_TBENTRADAS_TEMP_ID;

CREATE TABLE TBENTRADAS_TEMP (
    ID                   INTEGER NOT NULL,
    COD                  CHAR(6),
    ENTRADA              CHAR(6),
    DATA                 DATE,
    PRODUTO              CHAR(8),
    QUANT                DECIMAL(18,4),
    LOTE                 CHAR(20),
    VALOR                DOUBLE PRECISION,
    TOTAL                DOUBLE PRECISION,
    FORNECEDOR           VARCHAR(8),
    PRECO_VENDA_ATACADO  DECIMAL(18,2),
    PRECO_VENDA_VAREJO   DECIMAL(18,2),
    CUSTO_UNT_VAREJO     DECIMAL(18,2),
    MARGEM_VAREJO        DECIMAL(18,2),
    MARGEM_ATACADO       DECIMAL(18,2),
    PRECO                DECIMAL(18,2),
    DESCRICAO            VARCHAR(60),
    RELACAO              DECIMAL(18,2),
    CFOP                 VARCHAR(4),
    IPI                  DECIMAL(18,2),
    FRETE                DECIMAL(18,2),
    CUSTO_TOTAL_VR       DECIMAL(18,2),
    CUSTO_TOTAL_ATC      DECIMAL(18,2),
    AGREGADO             DECIMAL(18,2),
    DESCONTO             DECIMAL(18,2),
    TOTALLIQUIDO         DECIMAL(18,2),
    CONSTRAINT PK_TBENTRADAS_TEMP PRIMARY KEY (ID)
);

CREATE GENERATOR GEN_TBENTRADAS_TEMP_CAB_ID;

CREATE TABLE TBENTRADAS_TEMP_CAB (
    ID          INTEGER NOT NULL,
    COD         CHAR(6),
    DATA        DATE,
    FORNECEDOR  CHAR(8),
    CONSTRAINT PK_TBENTRADAS_TEMP_CAB PRIMARY KEY (ID)
);

-- Production: the kinds of production expense, the production orders and each order's costs.
CREATE TABLE TBPRODUCAOTCT (
    COD        VARCHAR(8) NOT NULL,
    DESCRICAO  VARCHAR(40),
    CONSTRAINT PK_TBPRODUCAOTCT PRIMARY KEY (COD)
);

CREATE TABLE TBPRODUCAO (
    COD            VARCHAR(10) NOT NULL,
    PRODUTO        VARCHAR(10),
    DATA           DATE,
    PREVISAO       DECIMAL(18,2),
    PRODUCAO       DECIMAL(18,2),
    CUSTO          DECIMAL(18,2),
    CUSTOUNITARIO  DECIMAL(18,2),
    FINALIZADA     VARCHAR(1),
    CONSTRAINT PK_TBPRODUCAO PRIMARY KEY (COD)
);

CREATE TABLE TBPRODUCAOCT (
    COD       VARCHAR(8) NOT NULL,
    PRODUCAO  VARCHAR(10),
    DATA      DATE,
    TIPO      VARCHAR(8),
    MP        VARCHAR(1),
    CODMP     VARCHAR(8),
    VALOR     DECIMAL(18,2),
    QUANT     DECIMAL(18,2),
    TOTAL     DECIMAL(18,2),
    CONSTRAINT PK_TBPRODUCAOCT PRIMARY KEY (COD)
);
CREATE INDEX IX_TBPRODUCAOCT_PRODUCAO ON TBPRODUCAOCT (PRODUCAO);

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

-- The movements of one document (the stock entry an entry deletion takes back).
CREATE INDEX IX_TBESTOQUESDET_MOVIMENTO ON TBESTOQUESDET (MOVIMENTO);
-- The entries of a period, newest first.
CREATE DESCENDING INDEX IX_TBENTRADAS_DATA_D ON TBENTRADAS (DATA, COD);
-- The staged items of one entry ("Total:", the posting, reopening) and the pending list by date.
CREATE INDEX IX_TBENTRADAS_TEMP_ENTRADA ON TBENTRADAS_TEMP (ENTRADA);
CREATE INDEX IX_TBENTRADAS_TEMP_CAB_DATA ON TBENTRADAS_TEMP_CAB (DATA);
