-- NF-e: the notes keyed in by the office, one header and its item rows.
-- IDs come from the counters "nfe" and "NFEDET" and NUMERO from "numnfe" (TBCODIGOS2), never
-- from a generator.

CREATE TABLE TBNFE (
    ID                 INTEGER NOT NULL,
    NUMERO             INTEGER,
    SERIE              INTEGER,
    LOTE               INTEGER,
    DATAEMISSAO        DATE,
    DATAMOV            DATE,
    HORAMOV            TIME,
    TIPOMOV            INTEGER,
    CLIENTE            VARCHAR(8),
    NOME_CLIENTE       VARCHAR(60),
    CPFCNPJ            VARCHAR(15),
    -- Text, so that the customer's IE (with its letters and dots) and a typed UF fit.
    IERG               VARCHAR(15),
    ENDERECO           VARCHAR(100),
    CIDADE             VARCHAR(50),
    BAIRRO             VARCHAR(20),
    CEP                VARCHAR(8),
    UF                 VARCHAR(2),
    BC_ICMS            NUMERIC(18,2),
    VL_ICMS            NUMERIC(18,2),
    BC_ICMS_ST         NUMERIC(18,2),
    VL_ICMS_ST         NUMERIC(18,2),
    VL_TOTAL_PRODUTOS  NUMERIC(18,2),
    VL_FRETE           NUMERIC(18,2),
    VL_SEGURO          NUMERIC(18,2),
    VL_DESCONTO        NUMERIC(18,2),
    VL_DESPESAS        NUMERIC(18,2),
    VL_IPI             NUMERIC(18,2),
    VL_TOTAL_NOTA      NUMERIC(18,2),
    VL_SERVICOS        NUMERIC(18,2),
    BC_ISSQN           NUMERIC(18,2),
    VL_ISSQN           NUMERIC(18,2),
    INSC_MUN           VARCHAR(10),
    EMAIL_CLIENTE      VARCHAR(50),
    MANDOU_EMAIL       VARCHAR(3),
    GEROU_NFE          VARCHAR(3),
    TRANSMITIDA        VARCHAR(3),
    IMPRIMIU_DANFE     VARCHAR(3),
    NUM_VENDA          VARCHAR(8),
    CHAVE              VARCHAR(44),
    PROTOCOLO          VARCHAR(44),
    MODELO             VARCHAR(10),
    INFORMACOES        BLOB SUB_TYPE TEXT,
    CNPJ_TRANSP        VARCHAR(15),
    NOME_TRANSP        VARCHAR(40),
    PAGAMENTO          VARCHAR(20),
    -- Read by the sales reports: a note counts while it is not cancelled and is a sale.
    CANCELADA          VARCHAR(3) DEFAULT 'NAO',
    NATUREZA           VARCHAR(60) DEFAULT 'VENDA',
    CONSTRAINT PK_TBNFE PRIMARY KEY (ID)
);
-- The daily sales report sums the notes of a day.
CREATE INDEX IX_TBNFE_DATAEMISSAO ON TBNFE (DATAEMISSAO);

CREATE TABLE TBNFEDETS (
    ID         INTEGER NOT NULL,
    IDNFE      INTEGER,
    PRODUTO    VARCHAR(14),
    DESCRICAO  VARCHAR(120),
    QNT        NUMERIC(18,2),
    UND        VARCHAR(10),
    ST         VARCHAR(3),
    CFOP       VARCHAR(4),
    VL_UNT     DOUBLE PRECISION,
    BC_ICMS    DOUBLE PRECISION,
    AL_ICMS    NUMERIC(18,2),
    AL_IPI     NUMERIC(18,2),
    AL_ISSQN   NUMERIC(18,2),
    VL_ICMS    NUMERIC(18,2),
    VL_IPI     NUMERIC(18,2),
    VL_ISSQN   NUMERIC(18,2),
    VL_TOTAL   DOUBLE PRECISION,
    BC_ISSQN   NUMERIC(18,2),
    ITEM       INTEGER,
    CONSTRAINT PK_TBNFEDETS PRIMARY KEY (ID)
);
CREATE INDEX IX_TBNFEDETS_IDNFE ON TBNFEDETS (IDNFE);
