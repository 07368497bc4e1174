-- Cash boxes and sales: the sales the point-of-sale program writes.

-- One row per sale or DAV pre-sale document (DOC_TIPO "D"). COD is the number that the
-- credit sales store in TBCREDIARIO.NUMERODOC of every instalment of the sale.
CREATE TABLE TBVENDAS (
    COD             CHAR(8) NOT NULL,
    DATA            DATE,
    HORA            TIME,
    CLIENTE         CHAR(8),
    VENDEDOR        CHAR(8),
    TIPO            CHAR(15),
    VENCIMENTO      DATE,
    VALORBRUTO      NUMERIC(18,3),
    DESCONTO        NUMERIC(18,3),
    COMISSAO        NUMERIC(18,3),
    ENTRADA         NUMERIC(18,3),
    VALORLIQUIDO    NUMERIC(18,3),
    CANCELADA       CHAR(1) DEFAULT 'N',
    COMISSAOPAGA    CHAR(1),
    CONTACORRENTE   CHAR(1),
    VENCIDA         CHAR(1),
    CUPON           CHAR(12),
    CAIXA           CHAR(8),
    EMPRESA         CHAR(8),
    NOME            CHAR(50),
    DT              CHAR(1),
    SERVIDOR        CHAR(1),
    MESCLADO        CHAR(1),
    DT_CANCELA      DATE,
    HR_CANCELA      TIME,
    DOC_TIPO        CHAR(1),
    DAV_NUM         CHAR(10),
    DAV_TIPO        CHAR(10),
    DAV_ECF_MARCA   CHAR(10),
    DAV_ECF_COO     CHAR(10),
    DAV_ECF_MODELO  CHAR(20),
    DAV_STATUS      CHAR(1),
    DAV_IMPRESSO    CHAR(1),
    DOC             CHAR(15),
    TIPOPESSOA      CHAR(1),
    NUM_CCF         INTEGER,
    ECF             CHAR(20),
    COO             CHAR(8),
    NUMDOC          CHAR(10),
    CHAVE_DOC       CHAR(44),
    MODELO          CHAR(2),
    ULT_ATLZ        TIMESTAMP,
    ULT_ATLZ_LOC    TIMESTAMP,
    MD5             CHAR(32),
    MD5VENDA        CHAR(32),
    CONSTRAINT PK_TBVENDAS PRIMARY KEY (COD)
);
CREATE INDEX IX_TBVENDAS_DATA ON TBVENDAS (DATA);
CREATE INDEX IX_TBVENDAS_CLIENTE ON TBVENDAS (CLIENTE, DATA);

-- Payables: one row per instalment of a bill to pay. PAGO: "N" open, "S" paid, "E" removed.
CREATE TABLE TBCONTASPAGAR (
    COD         CHAR(8) NOT NULL,
    DOCUMENTO   CHAR(20),
    TIPO        CHAR(15),
    HISTORICO   CHAR(40),
    CCUSTO      CHAR(8),
    TDESPESA    CHAR(8),
    DATA        DATE,
    VENCIMENTO  DATE,
    VALOR       NUMERIC(18,3),
    PAGO        CHAR(3),
    PAGAMENTO   DATE,
    FORNECEDOR  CHAR(8),
    CSALDO      CHAR(8),
    VARIACAO    NUMERIC(18,3),
    VALORPAGO   NUMERIC(18,3),
    MOVIMENTO   CHAR(8),
    EMPRESA     CHAR(8),
    PARCELA     CHAR(7),
    CONSTRAINT PK_TBCONTASPAGAR PRIMARY KEY (COD)
);
-- The open instalments by due date (the main window's notice of bills due, the payables list).
CREATE INDEX IX_TBCONTASPAGAR_VENCIMENTO ON TBCONTASPAGAR (PAGO, VENCIMENTO);
-- A supplier's bills, open or paid (the payables lists filtered by supplier).
CREATE INDEX IX_TBCONTASPAGAR_FORNECEDOR ON TBCONTASPAGAR (FORNECEDOR, PAGO);

-- Cheques received from customers, kept until they are cashed. DESCONTADO: "N" in hand, "S" cashed.
CREATE TABLE TBCHEQUESR (
    COD         CHAR(8) NOT NULL,
    DATA        DATE,
    CLIENTE     CHAR(8),
    BOMPARA     DATE,
    BANCO       CHAR(8),
    AGENCIA     CHAR(10),
    CONTA       CHAR(10),
    CHEQUE      CHAR(10),
    CONTROLE    CHAR(20),
    VALOR       NUMERIC(18,2),
    DESCONTADO  CHAR(1) DEFAULT 'N',
    DESTINO     CHAR(8),
    VOLTOU      INTEGER,
    CONSTRAINT PK_TBCHEQUESR PRIMARY KEY (COD)
);
-- The cheques in hand by the date they may be cashed.
CREATE INDEX IX_TBCHEQUESR_BOMPARA ON TBCHEQUESR (DESCONTADO, BOMPARA);
