-- Master data: customers, products and product groups.

-- Customers. Money and quantities have 3 decimals. FONEMA is the phonetic key of NOME, kept by
-- the database (trigger TG_TBCLIENTES_FONEMA) for whoever writes the row.
CREATE TABLE TBCLIENTES (
    COD              VARCHAR(8) NOT NULL,
    NOME             VARCHAR(60),
    APELIDO          VARCHAR(60),
    ENDERECO         VARCHAR(60),
    COMPLEMENTO      VARCHAR(60),
    BAIRRO           VARCHAR(20),
    CIDADE           VARCHAR(50),
    UF               VARCHAR(2),
    IBGECIDADE       VARCHAR(8),
    IBGEUF           VARCHAR(2),
    CEP              VARCHAR(8),
    FONE             VARCHAR(11),
    FONE2TIPO        VARCHAR(10),
    CEL              VARCHAR(11),
    FONE2            VARCHAR(11),
    EMAIL            VARCHAR(40),
    PESSOA           VARCHAR(10),
    RG               VARCHAR(15),
    DATA_RG          DATE,
    ORGAO_RG         VARCHAR(20),
    CPF              VARCHAR(15),
    CNPJ             VARCHAR(14),
    IE               VARCHAR(14),
    NASCIMENTO       DATE,
    NATURALIDADE     VARCHAR(20),
    PAI              VARCHAR(60),
    MAE              VARCHAR(60),
    NASCIONALIDAE    VARCHAR(20),
    DATA_CHEGADA     DATE,
    REFERENCIA       VARCHAR(60),
    DATA_CAD         DATE,
    EMPRESA          VARCHAR(60),
    PROFISSAO        VARCHAR(30),
    ENDTRAB          VARCHAR(50),
    BAIRROTRAB       VARCHAR(30),
    CIDADETRAB       VARCHAR(30),
    FONETRAB         VARCHAR(11),
    TEMPOSERV        DATE,
    REFCOMERCIAL1    VARCHAR(60),
    REFC1FONE        VARCHAR(11),
    REFC1CONTADO     VARCHAR(25),
    REFCOMERCIAL2    VARCHAR(60),
    REFCOMERICAL3    VARCHAR(60),
    REFC3FONE        VARCHAR(11),
    REFC3CONTADO     VARCHAR(25),
    REFC2FONE        VARCHAR(11),
    REFC2CONTADO     VARCHAR(25),
    REFBANCARIA      VARCHAR(60),
    BANCO            VARCHAR(40),
    AGENCIA          VARCHAR(10),
    CONTA            VARCHAR(10),
    TIPO_IMOVEL      VARCHAR(20),
    TEMPORESIDENCIA  NUMERIC(18,3),
    RENDA            NUMERIC(18,3),
    LIMITE           NUMERIC(18,3),
    PRESTACAOMAX     NUMERIC(18,3),
    DESCONTO         NUMERIC(18,3),
    DIABASE          VARCHAR(2),
    VIP              VARCHAR(1),
    ATACADO          VARCHAR(1),
    TIPO             VARCHAR(20),
    SITUACAO         VARCHAR(15),
    DOCNEG           INTEGER,
    SALDOCC          NUMERIC(18,3),
    ULTMOV           DATE,
    ULTMOVCRED       DATE,
    ULTMOVDEB        DATE,
    OBS              VARCHAR(500),
    FOTO             VARCHAR(120),
    FONEMA           VARCHAR(50),
    ATIVO            SMALLINT,
    CURVA            VARCHAR(5),
    ULT_ATLZ         TIMESTAMP,
    TOTAL            NUMERIC(18,3),
    VENCIDO          NUMERIC(18,3),
    CONSTRAINT PK_TBCLIENTES PRIMARY KEY (COD)
);

-- The customer list is read in name order from any point, both ways, by one unique key: the
-- name, a separator below every character, and the code. The searches position it by the start of
-- the name (any letter case), CPF, nickname or phonetic key.
CREATE INDEX IX_TBCLIENTES_ORDEM ON TBCLIENTES COMPUTED BY (COALESCE(NOME, '') || ASCII_CHAR(1) || COD);
CREATE DESCENDING INDEX IX_TBCLIENTES_ORDEM_D ON TBCLIENTES COMPUTED BY (COALESCE(NOME, '') || ASCII_CHAR(1) || COD);
CREATE INDEX IX_TBCLIENTES_NOME ON TBCLIENTES (NOME);
CREATE INDEX IX_TBCLIENTES_NOME_UP ON TBCLIENTES COMPUTED BY (UPPER(NOME));
CREATE INDEX IX_TBCLIENTES_CPF ON TBCLIENTES (CPF);
CREATE INDEX IX_TBCLIENTES_APELIDO_UP ON TBCLIENTES COMPUTED BY (UPPER(APELIDO));
CREATE INDEX IX_TBCLIENTES_FONEMA ON TBCLIENTES (FONEMA);

-- Product groups and their subgroups. A subgroup's GRUPO may stay empty.
CREATE TABLE TBGRUPO (
    COD        VARCHAR(8) NOT NULL,
    DESCRICAO  VARCHAR(20),
    CONSTRAINT PK_TBGRUPO PRIMARY KEY (COD)
);

CREATE TABLE TBSUBGRUPO (
    COD        VARCHAR(8) NOT NULL,
    GRUPO      VARCHAR(8),
    DESCRICAO  VARCHAR(25),
    CONSTRAINT PK_TBSUBGRUPO PRIMARY KEY (COD)
);

-- Products. ESTUSO (sale units) and ESTOQUE (purchase units) follow the newest stock movement
-- (trigger TG_TBESTOQUESDET_SALDO).
CREATE TABLE TBPRODUTOS (
    COD                 CHAR(8) NOT NULL,
    BARRAS              VARCHAR(14),
    REFERENCIA          VARCHAR(15),
    NUMFAB              VARCHAR(15),
    GRUPO               CHAR(8),
    SUBGRUPO            CHAR(8),
    DESCRICAO           VARCHAR(200),
    APLICACAO           VARCHAR(100),
    DESCABREV           VARCHAR(50),
    UNIDADE             VARCHAR(20),
    CUSTO               NUMERIC(18,3),
    CUSTOMEDIO          NUMERIC(18,3),
    PRECO               NUMERIC(18,3),
    ESTOQUE             NUMERIC(18,3),
    ESTOQUEMIN          NUMERIC(18,3),
    ESTOQUEIDEAL        NUMERIC(18,3),
    PROMOCAO            CHAR(1),
    COMISSAO            NUMERIC(18,3),
    VALIPROM            DATE,
    QUANTPROMO          NUMERIC(18,3),
    ULTFORN             CHAR(8),
    DESCONTO            NUMERIC(18,3),
    PRECOPOM            NUMERIC(18,3),
    ICMS                NUMERIC(18,3),
    IPI                 NUMERIC(18,3),
    ESTUSO              NUMERIC(18,3),
    RELACAO             NUMERIC(18,3),
    CUSTO_C             NUMERIC(18,3),
    CUSCOMEDIO_C        NUMERIC(18,3),
    PRECO_C             NUMERIC(18,3),
    MARGEM_C            NUMERIC(18,3),
    UNIDADE_C           VARCHAR(20),
    MARGEM              NUMERIC(18,3),
    ESTOQUEMIN_C        NUMERIC(18,3),
    ESTOQUEIDEAL_C      NUMERIC(18,3),
    ICMS_SUBS           NUMERIC(18,2),
    SIT_TRIBUTARIA      VARCHAR(3),
    ICMS_RED            NUMERIC(18,2),
    IMPOSTOFIXO         NUMERIC(18,2),
    PESOLIQUIDO         NUMERIC(18,2),
    PESOBRUTO           NUMERIC(18,2),
    USUARIO             CHAR(8),
    COMPOSTO            CHAR(3),
    IPI_COD             VARCHAR(10),
    UND                 VARCHAR(2),
    UNDC                VARCHAR(2),
    MARGEMREAL          NUMERIC(18,2),
    MARGEMREAL_C        NUMERIC(18,2),
    ULTREAJUSTE         DATE,
    CODESTOQUE          VARCHAR(8),
    MARCA               VARCHAR(20),
    CODBALANCA          VARCHAR(4),
    ULT_ATLZ            TIMESTAMP,
    ULT_ALTERCAO_CUSTO  TIMESTAMP,
    ULT_REAJUSTE        TIMESTAMP,
    CURVA               CHAR(1),
    ATIVO               CHAR(1),
    LOCAL               VARCHAR(6),
    PESAVEL             CHAR(1),
    CUSTO_NOTA_VRJ      NUMERIC(18,2),
    CUSTO_NOTA_ATC      NUMERIC(18,2),
    SERVICO             CHAR(1),
    CFOP                VARCHAR(4),
    ISSQN               NUMERIC(18,2),
    ALIC_ICMS_ST        NUMERIC(18,2),
    TRUNCA_ARREDONDA    CHAR(1),
    PRODUCAO            CHAR(1),
    PIS                 NUMERIC(18,2),
    CONFINS             NUMERIC(18,2),
    NCM                 VARCHAR(8),
    CSON                VARCHAR(4),
    TRIBUTOS            NUMERIC(18,2),
    MATPRIMA            CHAR(1),
    ITEMCONSUMO         CHAR(1),
    IMOBILIZADO         CHAR(1),
    GRADE               CHAR(1),
    CODGRADE            VARCHAR(8),
    CSTPIS              VARCHAR(2),
    CSTCOFINS           VARCHAR(2),
    CLASSIFICACAO       INTEGER,
    INFORMACOES         VARCHAR(256),
    UNCOMPRA            VARCHAR(25),
    QEMBALAGEM          NUMERIC(18,4),
    CEST                VARCHAR(10),
    TR                  INTEGER,
    CONSTRAINT PK_TBPRODUTOS PRIMARY KEY (COD)
);

-- The product list searches the upper-cased description by its start; barcode and reference
-- position it.
CREATE INDEX IX_TBPRODUTOS_DESCRICAO_UP ON TBPRODUTOS COMPUTED BY (UPPER(DESCRICAO));
CREATE INDEX IX_TBPRODUTOS_BARRAS ON TBPRODUTOS (BARRAS);
CREATE INDEX IX_TBPRODUTOS_REFERENCIA ON TBPRODUTOS (REFERENCIA);
-- The product register finds a product also by its manufacturer's number and its scale code,
-- and steps to the previous code (an index read backwards).
CREATE DESCENDING INDEX IX_TBPRODUTOS_COD_D ON TBPRODUTOS (COD);
CREATE INDEX IX_TBPRODUTOS_NUMFAB ON TBPRODUTOS (NUMFAB);
CREATE INDEX IX_TBPRODUTOS_CODBALANCA ON TBPRODUTOS (CODBALANCA);

-- Approximate tax rates per NCM (CODIGO), national and import, per cent; loaded from outside,
-- never written by this program. The product register estimates a product's taxes from it.
CREATE TABLE IMPOSTOS (
    ID       INTEGER NOT NULL,
    CODIGO   VARCHAR(10),
    TABELA   INTEGER,
    ALICNAC  NUMERIC(18,2),
    ALIQIMP  NUMERIC(18,2),
    DATA     DATE,
    CONSTRAINT PK_IMPOSTOS PRIMARY KEY (ID)
);
CREATE INDEX IX_IMPOSTOS_CODIGO ON IMPOSTOS (CODIGO);

-- The shop's own registration (one row expected). ID comes from GEN_TB_SPEDF_EMPRESA_ID.
CREATE GENERATOR GEN_TB_SPEDF_EMPRESA_ID;

CREATE TABLE TB_SPEDF_EMPRESA (
    ID             INTEGER NOT NULL,
    COD_VER        INTEGER,
    COD_FIN        INTEGER,
    NOME_EMPRESA   VARCHAR(100),
    CNPJ           VARCHAR(14),
    CPF            VARCHAR(11),
    UF             VARCHAR(2),
    IE             VARCHAR(14),
    COD_MUNICIPIO  INTEGER,
    IM             VARCHAR(20),
    SUFRAMA        VARCHAR(9),
    IND_PERFILA    CHAR(1),
    IND_ATV        INTEGER,
    FANTASIA       VARCHAR(60),
    CEP            VARCHAR(8),
    ENDERECO       VARCHAR(60),
    NUMERO         VARCHAR(4),
    BAIRRO         VARCHAR(30),
    COMPLEMENTO    VARCHAR(50),
    FONE           VARCHAR(11),
    FAX            VARCHAR(11),
    EMAIL          VARCHAR(40),
    NOME_CIDADE    VARCHAR(40),
    NFE            INTEGER,
    REGIME         VARCHAR(30),
    CONSTRAINT PK_TB_SPEDF_EMPRESA PRIMARY KEY (ID)
);

-- The shop's accountant (one row expected). ID comes from GEN_TB_SPEDF_CONT_ID.
CREATE GENERATOR GEN_TB_SPEDF_CONT_ID;

CREATE TABLE TB_SPEDF_CONT (
    ID             INTEGER NOT NULL,
    NOME           VARCHAR(50),
    CPF            VARCHAR(11),
    CRC            VARCHAR(6),
    CNPJ           VARCHAR(14),
    CEP            VARCHAR(8),
    ENDERECO       VARCHAR(60),
    NUM            VARCHAR(4),
    COMPLEMENTO    VARCHAR(60),
    BAIRRO         VARCHAR(60),
    FONE           VARCHAR(11),
    FAX            VARCHAR(11),
    EMAIL          VARCHAR(40),
    COD_MUNICIPIO  INTEGER,
    UF             CHAR(2),
    CONSTRAINT PK_TB_SPEDF_CONT PRIMARY KEY (ID)
);

-- Suppliers. The NF-e import also inserts them and refreshes their addresses; ATIVO -1 is true.
CREATE TABLE TBFORN (
    COD          CHAR(8) NOT NULL,
    NOME         VARCHAR(60),
    FANTASIA     VARCHAR(60),
    PESSOA       VARCHAR(10),
    CNPJ         CHAR(15),
    IE           VARCHAR(15),
    ENDERECO     VARCHAR(60),
    COMPLEMENTO  VARCHAR(60),
    BAIRRO       VARCHAR(20),
    CIDADE       VARCHAR(50),
    UF           CHAR(2),
    IBGECIDADE   VARCHAR(8),
    IBGEUF       VARCHAR(2),
    CEP          CHAR(8),
    FONE         CHAR(11),
    CEL          VARCHAR(11),
    EMAIL        VARCHAR(40),
    CONTATO      VARCHAR(40),
    FONECONTATO  VARCHAR(11),
    BANCO        VARCHAR(40),
    AGENCIA      VARCHAR(10),
    CONTA        VARCHAR(10),
    OBS          VARCHAR(500),
    CADASTRO     DATE,
    REFERENCIA   VARCHAR(60),
    LIMITE       NUMERIC(18,3),
    ATIVO        SMALLINT,
    ULTMOV       DATE,
    CONSTRAINT PK_TBFORN PRIMARY KEY (COD)
);

-- The supplier list is read in name order from any point by one unique key (name, a separator
-- below every character, code); its search positions it by the start of the name, trade name
-- (any letter case) or CNPJ. The NF-e import looks suppliers up by CNPJ.
CREATE INDEX IX_TBFORN_ORDEM ON TBFORN COMPUTED BY (COALESCE(NOME, '') || ASCII_CHAR(1) || COD);
CREATE DESCENDING INDEX IX_TBFORN_ORDEM_D ON TBFORN COMPUTED BY (COALESCE(NOME, '') || ASCII_CHAR(1) || COD);
CREATE INDEX IX_TBFORN_NOME ON TBFORN (NOME);
CREATE INDEX IX_TBFORN_NOME_UP ON TBFORN COMPUTED BY (UPPER(NOME));
CREATE INDEX IX_TBFORN_FANTASIA_UP ON TBFORN COMPUTED BY (UPPER(FANTASIA));
CREATE INDEX IX_TBFORN_CNPJ ON TBFORN (CNPJ);

-- Sellers; only those with ATIVO 'S' are offered by their pick list.
CREATE TABLE TBVENDEDORES (
    COD    VARCHAR(8) NOT NULL,
    NOME   VARCHAR(30),
    ATIVO  VARCHAR(1),
    CONSTRAINT PK_TBVENDEDORES PRIMARY KEY (COD)
);

-- Card operators: days until the operator pays and its commissions (percent) on cash,
-- instalment and debit sales. COMSSAOV is spelt so.
CREATE TABLE TBCARTOES (
    COD        VARCHAR(8) NOT NULL,
    DESCRICAO  VARCHAR(20),
    PRAZO      INTEGER,
    COMSSAOV   NUMERIC(18,3),
    COMISSAOP  NUMERIC(18,3),
    COMISSAOD  NUMERIC(18,3),
    ECF        VARCHAR(2),
    CONSTRAINT PK_TBCARTOES PRIMARY KEY (COD)
);

-- The fiscal-printer position of an operator at each cash box (read by the card pick list).
CREATE GENERATOR GEN_TBCARTAODETS_ID;

CREATE TABLE TBCARTAODETS (
    COD      INTEGER NOT NULL,
    CARTAO   VARCHAR(8),
    CAIXA    VARCHAR(8),
    POSICAO  VARCHAR(2),
    CONSTRAINT PK_TBCARTAODETS PRIMARY KEY (COD)
);
CREATE INDEX IX_TBCARTAODETS_CAIXA ON TBCARTAODETS (CAIXA, CARTAO);

-- Cost centres, balance centres and expense types of the payables. SALDO is kept by the
-- database side of the payables; no register writes it.
CREATE TABLE TBCENTROCUSTO (
    COD        CHAR(8) NOT NULL,
    DESCRICAO  VARCHAR(40),
    ATIVO      CHAR(1),
    CONSTRAINT PK_TBCENTROCUSTO PRIMARY KEY (COD)
);

CREATE TABLE TBCENTROSALDOS (
    COD        VARCHAR(8) NOT NULL,
    DESCRICAO  VARCHAR(20),
    SALDO      NUMERIC(18,3),
    CONSTRAINT PK_TBCENTROSALDOS PRIMARY KEY (COD)
);

CREATE TABLE TBDESPESAS (
    COD        VARCHAR(8) NOT NULL,
    CCUSTO     VARCHAR(8),
    DESCRICAO  VARCHAR(30),
    CONSTRAINT PK_TBDESPESAS PRIMARY KEY (COD)
);

-- Extra cost items of a product ("Composição do custo"), saved one by one from the product
-- register, independently of the product's own save. ID comes from GEN_TBPRODCUSTO_ID.
CREATE GENERATOR GEN_TBPRODCUSTO_ID;

CREATE TABLE TBPRODCUSTO (
    ID         INTEGER NOT NULL,
    PRODUTO    VARCHAR(8),
    DESCRICAO  VARCHAR(50),
    VALOR      NUMERIC(18,2),
    CONSTRAINT PK_TBPRODCUSTO PRIMARY KEY (ID)
);
-- A product's items in the order they were added, straight from the index.
CREATE INDEX IX_TBPRODCUSTO_PRODUTO ON TBPRODCUSTO (PRODUTO, ID);

-- Grid items of a product (sizes, colours): each has a code of its own drawn from the product
-- counter, under which its stock movements go. QUANTIDADE is what is still to be posted to stock
-- (negative: an outflow).
CREATE TABLE TBGRADE (
    ID          VARCHAR(8) NOT NULL,
    PRODUTO     VARCHAR(8),
    DESCRICAO   VARCHAR(20),
    QUANTIDADE  NUMERIC(18,2),
    CONSTRAINT PK_TBGRADE PRIMARY KEY (ID)
);
CREATE INDEX IX_TBGRADE_PRODUTO ON TBGRADE (PRODUTO);

-- The component of a composed product (PRODCOMP) and how much of it (PRODUTO, QUANT). COD comes
-- from the counter "PRODCOMP". The sales review reads it.
CREATE TABLE TBPRODCOMP (
    COD       VARCHAR(8) NOT NULL,
    PRODCOMP  VARCHAR(8),
    PRODUTO   VARCHAR(8),
    QUANT     NUMERIC(18,3),
    CONSTRAINT PK_TBPRODCOMP PRIMARY KEY (COD)
);
CREATE INDEX IX_TBPRODCOMP_PRODCOMP ON TBPRODCOMP (PRODCOMP);

-- Price history of a product, read by the older product register; this program never writes it.
CREATE TABLE TBHISTPRECO (
    COD           VARCHAR(8) NOT NULL,
    PRODUTO       VARCHAR(8),
    DATA          DATE,
    ANTERIOR      NUMERIC(18,3),
    ATUAL         NUMERIC(18,3),
    PRECODEVENDA  NUMERIC(18,3),
    FORNECEDOR    VARCHAR(8),
    CONSTRAINT PK_TBHISTPRECO PRIMARY KEY (COD)
);
CREATE INDEX IX_TBHISTPRECO_PRODUTO ON TBHISTPRECO (PRODUTO);
CREATE INDEX IX_TBHISTPRECO_DATA ON TBHISTPRECO (DATA);
