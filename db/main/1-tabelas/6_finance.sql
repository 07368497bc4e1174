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

-- One row per payment line of a sale, written by the point-of-sale program. FORMA is the payment
-- form ("DINHEIRO", "CREDIARIO", "TROCA" and others); CANCELADA "S" marks a line cancelled by the
-- till, "V" a line of a sale recorded cancelled (TG_TBVENDAS_CANCELA_PAGAMENTOS). TROCO is ours:
-- the change handed back that comes out of this line, kept by the database (PC_TROCO_VENDA).
CREATE TABLE TBVENDASPAG (
    ID          INTEGER NOT NULL,
    COD         CHAR(8),
    VENDA       CHAR(8),
    DATA        DATE,
    HORA        TIME,
    FORMA       CHAR(15),
    VALOR       NUMERIC(18,2),
    VENDEDOR    CHAR(8),
    COMISSAO    NUMERIC(18,2),
    CANCELADA   CHAR(1),
    CX          CHAR(8),
    CODCAIXA    CHAR(8),
    EMPRESA     CHAR(8),
    DT          CHAR(1),
    SERVIDOR    CHAR(1),
    COO         INTEGER,
    CCF         INTEGER,
    GNF         INTEGER,
    ECF         INTEGER,
    CCD         INTEGER,
    NUMFAB      CHAR(20),
    MD5         CHAR(32),
    TROCO       NUMERIC(18,2),
    CONSTRAINT PK_TBVENDASPAG PRIMARY KEY (ID)
);
-- A sale's lines; the lines of a period; a seller's lines of a period (commissions).
CREATE INDEX IX_TBVENDASPAG_VENDA ON TBVENDASPAG (VENDA);
CREATE INDEX IX_TBVENDASPAG_DATA ON TBVENDASPAG (DATA);
CREATE INDEX IX_TBVENDASPAG_VENDEDOR ON TBVENDASPAG (VENDEDOR, DATA);

-- One row per amount a card operator owes for a sale: VALBRUTO as sold, VALOR net of the
-- operator's fee, due on VENCIMENTO. PAGO "C" = its sale was cancelled; the other values are
-- the point-of-sale program's.
CREATE TABLE TBCARTOESCONTAS (
    COD         CHAR(8) NOT NULL,
    VENDA       CHAR(8),
    CLIENTE     CHAR(8),
    VENDEDOR    CHAR(8),
    CARTAO      CHAR(8),
    DATA        DATE,
    VENCIMENTO  DATE,
    VALBRUTO    NUMERIC(18,3),
    VALOR       NUMERIC(18,3),
    PAGO        CHAR(1),
    CONSTRAINT PK_TBCARTOESCONTAS PRIMARY KEY (COD)
);
-- A sale's receivables; an operator's receivables by due date.
CREATE INDEX IX_TBCARTOESCONTAS_VENDA ON TBCARTOESCONTAS (VENDA);
CREATE INDEX IX_TBCARTOESCONTAS_CARTAO ON TBCARTOESCONTAS (CARTAO, VENCIMENTO);

-- The postings of a sale (cancelling a sale compensates each of them).
CREATE INDEX IX_TBCCHISTORICO_DOCUMENTO ON TBCCHISTORICO (DOCUMENTO);

-- Merchandise exchanges: one header per exchange, one row per sale item brought back. Both take
-- their ID from the one counter "TROCAS", so the numbers of headers and items interleave.
-- PENDENTE "S" = the exchange waits for the till; NFE/NUMNFE are the till's.
CREATE TABLE TBTROCAS (
    ID        INTEGER NOT NULL,
    VENDA     CHAR(8),
    CLIENTE   CHAR(8),
    COO       CHAR(8),
    DATA      DATE,
    TOTAL     NUMERIC(18,2),
    PENDENTE  CHAR(1),
    NFE       CHAR(1),
    NUMNFE    CHAR(8),
    CONSTRAINT PK_TBTROCAS PRIMARY KEY (ID)
);
CREATE INDEX IX_TBTROCAS_VENDA ON TBTROCAS (VENDA);

CREATE TABLE TBTROCASDET (
    ID           INTEGER NOT NULL,
    DATA         DATE,
    VENDA        CHAR(8),
    COO          CHAR(8),
    PRODUTO      CHAR(8),
    QUANTIDADE   NUMERIC(18,2),
    VALOR        NUMERIC(18,2),
    DESCONTO     NUMERIC(18,2),
    TOTAL        NUMERIC(18,2),
    PENDENTE     CHAR(1),
    NFE          CHAR(1),
    ID_VENDADET  INTEGER,
    ID_TROCA     INTEGER,
    CONSTRAINT PK_TBTROCASDET PRIMARY KEY (ID)
);
CREATE INDEX IX_TBTROCASDET_TROCA ON TBTROCASDET (ID_TROCA);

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

-- One row per sale item, written by the point-of-sale program. CANCELADA "S" (and CALCELADO,
-- so spelled by the till) mark an item cancelled; TROCA "S" an item brought back. ECF, CCF and
-- MD5_VENDAS are fiscal data this program only writes back unchanged.
CREATE TABLE TBVENDASDET (
    ID             INTEGER NOT NULL,
    COD            CHAR(8),
    VENDA          CHAR(8),
    PRODUTO        CHAR(14),
    DATA           DATE,
    HORA           TIME,
    PRECO          NUMERIC(18,3),
    LIQUIDO        NUMERIC(18,3),
    QUANTIDADE     NUMERIC(18,3),
    TOTALBRUTO     NUMERIC(18,3),
    DESCONTO       NUMERIC(18,3),
    TOTAL          NUMERIC(18,3),
    CANCELADA      CHAR(1),
    CALCELADO      CHAR(1),
    ITEN           INTEGER,
    ALICOTA        NUMERIC(18,3),
    ALIC           CHAR(10),
    VALOR_ALICOTA  NUMERIC(18,2),
    SITUACAO       CHAR(1),
    UND            CHAR(2),
    PROMOCAO       CHAR(1),
    ATACADO        CHAR(1),
    EMPRESA        CHAR(8),
    CUSTO          NUMERIC(18,3),
    DAV_ST         CHAR(1),
    TIPO_DOC       CHAR(1),
    CX             CHAR(1),
    SERVIDOR       CHAR(1),
    MESCLADO       CHAR(1),
    DAV_CANCELADO  CHAR(1),
    ULT_ATLZ       TIMESTAMP,
    ULT_ATLZ_LOC   TIMESTAMP,
    MD5            CHAR(32),
    ECF            CHAR(20),
    CCF            INTEGER,
    MD5_VENDAS     CHAR(32),
    TROCA          CHAR(1),
    CONSTRAINT PK_TBVENDASDET PRIMARY KEY (ID)
);
-- A sale's items; the items sold in a period.
CREATE INDEX IX_TBVENDASDET_VENDA ON TBVENDASDET (VENDA);
CREATE INDEX IX_TBVENDASDET_DATA ON TBVENDASDET (DATA);
