-- Customer credit: instalments, receipts, customer history and the cash-box entries.

-- One instalment of store credit (PAGO "N" open, "S" paid, "E" removed by the edit window,
-- "C" its sale was cancelled). VALOR is what is still owed without interest; VALORPRINCIPAL
-- keeps the value at posting.
CREATE TABLE TBCREDIARIO (
    COD             CHAR(8) NOT NULL,
    CLIENTE         CHAR(8),
    DATA            DATE,
    VALOR           NUMERIC(18,3),
    VENCIMENTO      DATE,
    VALORPAGO       NUMERIC(18,3),
    JUROS           NUMERIC(18,3),
    DATAPAGAMENTO   DATE,
    DOCUMENTO       VARCHAR(20),
    NUMERODOC       VARCHAR(20),
    CCUSTO          CHAR(8),
    HISTORICO       VARCHAR(40),
    VENDEDOR        CHAR(8),
    COMISSAO        NUMERIC(18,3),
    COMISSAOPAGO    CHAR(1),
    PARCIAL         CHAR(1),
    PAGO            VARCHAR(1),
    VALJUROS        NUMERIC(18,3),
    DESCONTO        NUMERIC(18,3),
    NEGATIVADO      CHAR(1) DEFAULT 'N',
    ATRAZO          INTEGER,
    VALORPRINCIPAL  NUMERIC(18,3),
    BAIXAS          INTEGER,
    VALOR_ANTES     NUMERIC(18,3),
    SERVIDOR        CHAR(1),
    HORA            TIME,
    ESTORNADA       CHAR(1),
    CONSTRAINT PK_TBCREDIARIO PRIMARY KEY (COD)
);
-- A customer's open instalments (the credit procedure, the balances), one sale's instalments,
-- the payments of a period and the negative-listed ones.
CREATE INDEX IX_TBCREDIARIO_CLIENTE ON TBCREDIARIO (CLIENTE, PAGO);
CREATE INDEX IX_TBCREDIARIO_NUMERODOC ON TBCREDIARIO (NUMERODOC);
CREATE INDEX IX_TBCREDIARIO_VENCIMENTO ON TBCREDIARIO (VENCIMENTO);
CREATE INDEX IX_TBCREDIARIO_PAGAMENTO ON TBCREDIARIO (DATAPAGAMENTO);
CREATE INDEX IX_TBCREDIARIO_NEGATIVADO ON TBCREDIARIO (NEGATIVADO);

-- The receipt header of the main database (the auxiliary database keeps the archived PDFs in a
-- table of the same name). The spellings SALDOSDEPOIS, SALDOANTRESJUROS and SANDODEPOISJUROS
-- are the ones every reader uses.
CREATE GENERATOR GEN_TBRECIBOS_ID;
CREATE TABLE TBRECIBOS (
    ID                INTEGER NOT NULL,
    COD               VARCHAR(8),
    DATA              DATE,
    HORA              TIME,
    VALOR             NUMERIC(18,2),
    JUROS             NUMERIC(18,2),
    DESCONTO          NUMERIC(18,2),
    TOTAL             NUMERIC(18,2),
    CLIENTE           VARCHAR(8),
    DOCUMENTO         VARCHAR(9),
    TIPODOC           VARCHAR(15),
    SALDOANTES        NUMERIC(18,2),
    SALDOSDEPOIS      NUMERIC(18,2),
    SALDOANTRESJUROS  NUMERIC(18,2),
    SANDODEPOISJUROS  NUMERIC(18,2),
    MULTIPLO          VARCHAR(1),
    VENCIMENTO        DATE,
    ATRASO            INTEGER,
    PDF               VARCHAR(240),
    CONSTRAINT PK_TBRECIBOS PRIMARY KEY (ID)
);
CREATE INDEX IX_TBRECIBOS_COD ON TBRECIBOS (COD);
CREATE INDEX IX_TBRECIBOS_CLIENTE ON TBRECIBOS (CLIENTE, DATA);

-- One instalment line of a several-instalments receipt. JUROS is the daily rate; VALJUROS the
-- interest the line printed (the instalment's VALJUROS at the receipt), so a second copy prints it
-- again (empty on lines written before it was kept).
CREATE GENERATOR GEN_TBRECIBOSDET_ID;
CREATE TABLE TBRECIBOSDET (
    ID          INTEGER NOT NULL,
    RECIBO      VARCHAR(8),
    DOC         VARCHAR(8),
    VENCIMENTO  DATE,
    ATRASO      INTEGER,
    JUROS       NUMERIC(18,2),
    VALORPAGO   NUMERIC(18,2),
    RESTANTE    NUMERIC(18,2),
    DATA        DATE,
    VALJUROS    NUMERIC(18,3),
    CONSTRAINT PK_TBRECIBOSDET PRIMARY KEY (ID)
);
CREATE INDEX IX_TBRECIBOSDET_RECIBO ON TBRECIBOSDET (RECIBO);

-- One line of a customer's credit history (TIPO "D": a cash advance).
CREATE GENERATOR GEN_TBHISTCLIENTE_COD;
CREATE TABLE TBHISTCLIENTE (
    COD         INTEGER NOT NULL,
    DESCRICAO   VARCHAR(50),
    DATA        DATE,
    HORA        TIME,
    VALOR       NUMERIC(18,2),
    DOC         VARCHAR(8),
    CLIENTE     VARCHAR(8),
    ATRASO      INTEGER,
    VENCIMENTO  DATE,
    TIPO        CHAR(1),
    SALDO       NUMERIC(18,3),
    CONSTRAINT PK_TBHISTCLIENTE PRIMARY KEY (COD)
);
CREATE INDEX IX_TBHISTCLIENTE_CLIENTE ON TBHISTCLIENTE (CLIENTE, DATA);

-- One cash-box entry. VALOR is always positive; CONTA ("CREDITO"/"DEBITO") gives the direction.
-- ID is given by the database; the key is COD, from the counter "CAIXA".
CREATE GENERATOR GEN_TBCAIXA_ID;
CREATE TABLE TBCAIXA (
    COD        CHAR(8) NOT NULL,
    ID         INTEGER,
    CAIXA      CHAR(8),
    DESCRICAO  VARCHAR(40),
    DATA       DATE,
    HORA       TIME,
    TIPO       VARCHAR(15),
    CONTA      VARCHAR(10),
    "USER"     CHAR(8),
    VALOR      NUMERIC(18,3),
    VENDA      CHAR(1),
    CODVENDA   CHAR(8),
    CENTRO     VARCHAR(8),
    CONSTRAINT PK_TBCAIXA PRIMARY KEY (COD)
);
CREATE INDEX IX_TBCAIXA_DATA ON TBCAIXA (DATA, CAIXA);
CREATE INDEX IX_TBCAIXA_CODVENDA ON TBCAIXA (CODVENDA);

-- An instalment as it stood before a receipt changed it: one copy per instalment and receipt,
-- written by the database (trigger T_H_PAGCONTA_BU0). ESTORNADA "S" once the receipt is reversed.
CREATE GENERATOR GEN_TBCREDIARIO_EST_ID;
CREATE TABLE TBCREDIARIO_EST (
    ID              INTEGER NOT NULL,
    COD             CHAR(8),
    RECIBO          CHAR(8),
    CLIENTE         CHAR(8),
    ESTORNADA       CHAR(1) DEFAULT 'N',
    DATA            DATE,
    VALOR           DECIMAL(18,3),
    VENCIMENTO      DATE,
    VALORPAGO       DECIMAL(18,3),
    JUROS           DECIMAL(18,3),
    DATAPAGAMENTO   DATE,
    DOCUMENTO       VARCHAR(20),
    NUMERODOC       VARCHAR(20),
    CCUSTO          CHAR(8),
    HISTORICO       VARCHAR(40),
    VENDEDOR        CHAR(8),
    COMISSAO        DECIMAL(18,3),
    COMISSAOPAGO    CHAR(1),
    PARCIAL         CHAR(1),
    PAGO            VARCHAR(1),
    VALJUROS        DECIMAL(18,3),
    DESCONTO        DECIMAL(18,3),
    NEGATIVADO      CHAR(1),
    ATRAZO          INTEGER,
    VALORPRINCIPAL  DECIMAL(18,3),
    BAIXAS          INTEGER,
    VALOR_ANTES     DECIMAL(18,3),
    SERVIDOR        VARCHAR(1),
    HORA            TIME,
    CONSTRAINT PK_TBCREDIARIO_EST PRIMARY KEY (ID)
);
CREATE INDEX IX_TBCREDIARIO_EST_RECIBO ON TBCREDIARIO_EST (RECIBO);
CREATE INDEX IX_TBCREDIARIO_EST_COD ON TBCREDIARIO_EST (COD);

-- One part payment of an instalment (CONTA = the instalment's COD), written by the database
-- (trigger TG_PAGPARCIAL_DET); a higher COD is a newer payment.
CREATE GENERATOR GEN_TBPARCIALDETS_COD;
CREATE TABLE TBPARCIALDETS (
    COD            INTEGER NOT NULL,
    CONTA          VARCHAR(10),
    DATA           DATE,
    VALOR          NUMERIC(18,3),
    VALORANTES     NUMERIC(18,3),
    RESTANTE       NUMERIC(18,3),
    BAIXAS         INTEGER,
    VAL_VAL_ANTES  NUMERIC(18,3),
    CONSTRAINT PK_TBPARCIALDETS PRIMARY KEY (COD)
);
CREATE INDEX IX_TBPARCIALDETS_CONTA ON TBPARCIALDETS (CONTA, COD);

-- Operation types of the current-account postings: TIPO "C" credit or "D" debit, FORMA the
-- payment form written on the cash-box entry, CAIXA "S" when a posting also enters the cash box.
CREATE TABLE TBCCOPERACAO (
    COD        CHAR(8) NOT NULL,
    DESCRICAO  VARCHAR(30),
    TIPO       VARCHAR(10),
    CAIXA      CHAR(1),
    FORMA      VARCHAR(15),
    CONSTRAINT PK_TBCCOPERACAO PRIMARY KEY (COD)
);

-- One current-account movement: DEBITO raises what the customer owes, CREDITO lowers it.
-- SALDOANTES and SALDO are kept by the database (trigger TG_TBCCHISTORICO_SALDO), chained under
-- the customer's row lock, so two workstations never post from the same balance.
CREATE TABLE TBCCHISTORICO (
    COD            CHAR(8) NOT NULL,
    CLIENTE        VARCHAR(8),
    HISTORICO      VARCHAR(30),
    DATA           DATE,
    VALOR          DECIMAL(18,3),
    TIPO           VARCHAR(10),
    SALDOANTES     DECIMAL(18,3),
    SALDO          DECIMAL(18,3),
    OPERACAO       CHAR(8),
    DOCUMENTO      VARCHAR(8),
    VENDA          CHAR(1),
    VENDEDOR       VARCHAR(8),
    COMISSAO       DECIMAL(18,3),
    PAGA           CHAR(1),
    PARCELAMENTO   VARCHAR(1),
    NPARCELAMENTO  VARCHAR(7),
    CONSTRAINT PK_TBCCHISTORICO PRIMARY KEY (COD)
);
CREATE INDEX IX_TBCCHISTORICO_CLIENTE ON TBCCHISTORICO (CLIENTE, DATA);
CREATE INDEX IX_TBCCHISTORICO_OPERACAO ON TBCCHISTORICO (OPERACAO, DATA);
-- The balance before a statement's period: the customer's last movement before it, found
-- without reading his older ones.
CREATE DESCENDING INDEX IX_TBCCHISTORICO_ULTIMO ON TBCCHISTORICO (CLIENTE, DATA, COD);

-- A customer's payments by date (the maintenance list); the open instalments by due date (the
-- overdue lists).
CREATE INDEX IX_TBCREDIARIO_CLIENTE_PAG ON TBCREDIARIO (CLIENTE, DATAPAGAMENTO);
CREATE INDEX IX_TBCREDIARIO_PAGO_VENC ON TBCREDIARIO (PAGO, VENCIMENTO);
-- A customer's open instalments in due-date order (the credit procedure walks it: no sort).
CREATE INDEX IX_TBCREDIARIO_CLIENTE_VENC ON TBCREDIARIO (CLIENTE, PAGO, VENCIMENTO, COD);

-- Collection-letter templates; TEXTO is printed as typed.
CREATE TABLE TBCARTAS (
    COD    CHAR(8) NOT NULL,
    NOME   VARCHAR(15),
    TEXTO  BLOB SUB_TYPE TEXT,
    CONSTRAINT PK_TBCARTAS PRIMARY KEY (COD)
);

-- The collection list: customers to be charged, each at most once.
CREATE TABLE TBCOBRANCA (
    COD      CHAR(8) NOT NULL,
    CLIENTE  CHAR(8),
    CONSTRAINT PK_TBCOBRANCA PRIMARY KEY (COD),
    CONSTRAINT UQ_TBCOBRANCA_CLIENTE UNIQUE (CLIENTE)
);

-- A cash box allowed to sell above the customers' credit limits on one day; every authorisation
-- is a row of its own.
CREATE GENERATOR GEN_TB_AUT_LIMITE_ID;
CREATE TABLE TB_AUT_LIMITE (
    ID          INTEGER NOT NULL,
    CAIXA       VARCHAR(8),
    DATA        DATE,
    AUTORIZADO  CHAR(1),
    USUARIO     VARCHAR(20),
    CONSTRAINT PK_TB_AUT_LIMITE PRIMARY KEY (ID)
);

-- The receipts of a period (the received-accounts list).
CREATE INDEX IX_TBRECIBOS_DATA ON TBRECIBOS (DATA);
