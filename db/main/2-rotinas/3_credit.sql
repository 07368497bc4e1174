-- Customer credit: keys given by the database, the credit triggers and the credit procedure.
--
-- A receipt draws its number first and names it in its transaction before it touches any
-- instalment:  SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'RECIBO', :recibo) FROM RDB$DATABASE
-- Only updates made under that name keep a copy of the instalment (TBCREDIARIO_EST) and count
-- part payments (BAIXAS, VALOR_ANTES, TBPARCIALDETS); edits and reversals outside a receipt do
-- neither. The name ends with the transaction, so a rolled-back receipt leaves nothing behind.

CREATE OR ALTER EXCEPTION EX_PARCELA_SEM_CLIENTE 'Parcela de crediario sem cliente';
CREATE OR ALTER EXCEPTION EX_CLIENTE_COM_PARCELAS 'Este cliente possui parcelas em aberto no crediario';
CREATE OR ALTER EXCEPTION EX_ESTORNO_RECUSADO 'Impossivel estornar: a conta foi alterada ou estornada depois deste recebimento';

SET TERM ^ ;

CREATE OR ALTER TRIGGER TG_TBRECIBOS_ID FOR TBRECIBOS
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_TBRECIBOS_ID;
END^

CREATE OR ALTER TRIGGER TG_TBRECIBOSDET_ID FOR TBRECIBOSDET
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_TBRECIBOSDET_ID;
END^

CREATE OR ALTER TRIGGER TG_TBHISTCLIENTE_COD FOR TBHISTCLIENTE
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.COD IS NULL) THEN
        NEW.COD = NEXT VALUE FOR GEN_TBHISTCLIENTE_COD;
END^

CREATE OR ALTER TRIGGER TG_TBCAIXA_ID FOR TBCAIXA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_TBCAIXA_ID;
END^

CREATE OR ALTER TRIGGER TG_TBCREDIARIO_EST_ID FOR TBCREDIARIO_EST
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_TBCREDIARIO_EST_ID;
END^

CREATE OR ALTER TRIGGER TG_TBPARCIALDETS_COD FOR TBPARCIALDETS
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.COD IS NULL) THEN
        NEW.COD = NEXT VALUE FOR GEN_TBPARCIALDETS_COD;
END^

-- The eight credit triggers. The credit repair switches all of them off by name while it cuts
-- open amounts to cents, so that its rewrite is neither a receipt nor a part payment.

-- A new instalment: its value at posting, no part payments, open, not listed.
CREATE OR ALTER TRIGGER TB_ATUALIZA_VP_CRED FOR TBCREDIARIO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.VALORPRINCIPAL IS NULL) THEN
        NEW.VALORPRINCIPAL = NEW.VALOR;
    IF (NEW.BAIXAS IS NULL) THEN
        NEW.BAIXAS = 0;
    IF (NEW.PAGO IS NULL) THEN
        NEW.PAGO = 'N';
    IF (NEW.PARCIAL IS NULL) THEN
        NEW.PARCIAL = 'N';
END^

-- Older writers leave the negative-listing flag empty: it reads "N".
CREATE OR ALTER TRIGGER NEGAT_BIU0 FOR TBCREDIARIO
ACTIVE BEFORE INSERT OR UPDATE POSITION 1
AS
BEGIN
    IF (NEW.NEGATIVADO IS NULL OR TRIM(NEW.NEGATIVADO) = '') THEN
        NEW.NEGATIVADO = 'N';
END^

-- An instalment always has a value; a missing one is zero, never NULL in a balance. An older row
-- without its value at posting gets the value it had before this change, not the lowered one.
CREATE OR ALTER TRIGGER TG_CHK_VALOR_CREDIARIO FOR TBCREDIARIO
ACTIVE BEFORE INSERT OR UPDATE POSITION 2
AS
BEGIN
    IF (NEW.VALOR IS NULL) THEN
        NEW.VALOR = 0;
    IF (NEW.VALORPRINCIPAL IS NULL) THEN
    BEGIN
        IF (UPDATING) THEN
            NEW.VALORPRINCIPAL = COALESCE(OLD.VALORPRINCIPAL, OLD.VALOR, NEW.VALOR);
        ELSE
            NEW.VALORPRINCIPAL = NEW.VALOR;
    END
END^

-- An instalment marked paid without a payment date was paid today.
CREATE OR ALTER TRIGGER TG_ATUALIZA_CREDIARIO FOR TBCREDIARIO
ACTIVE BEFORE UPDATE POSITION 3
AS
BEGIN
    IF (NEW.PAGO = 'S' AND OLD.PAGO IS DISTINCT FROM 'S' AND NEW.DATAPAGAMENTO IS NULL) THEN
        NEW.DATAPAGAMENTO = CURRENT_DATE;
END^

-- Inside a receipt: the instalment as it stood before the receipt, once per receipt.
CREATE OR ALTER TRIGGER T_H_PAGCONTA_BU0 FOR TBCREDIARIO
ACTIVE BEFORE UPDATE POSITION 4
AS
DECLARE VARIABLE RECIBO VARCHAR(8);
BEGIN
    RECIBO = RDB$GET_CONTEXT('USER_TRANSACTION', 'RECIBO');
    IF (RECIBO IS NULL OR RECIBO = '') THEN
        EXIT;
    IF (EXISTS(SELECT 1 FROM TBCREDIARIO_EST E WHERE E.RECIBO = :RECIBO AND E.COD = OLD.COD)) THEN
        EXIT;
    INSERT INTO TBCREDIARIO_EST (COD, RECIBO, CLIENTE, ESTORNADA, DATA, VALOR, VENCIMENTO, VALORPAGO,
        JUROS, DATAPAGAMENTO, DOCUMENTO, NUMERODOC, CCUSTO, HISTORICO, VENDEDOR, COMISSAO,
        COMISSAOPAGO, PARCIAL, PAGO, VALJUROS, DESCONTO, NEGATIVADO, ATRAZO, VALORPRINCIPAL, BAIXAS,
        VALOR_ANTES, SERVIDOR, HORA)
    VALUES (OLD.COD, :RECIBO, OLD.CLIENTE, 'N', OLD.DATA, OLD.VALOR, OLD.VENCIMENTO, OLD.VALORPAGO,
        OLD.JUROS, OLD.DATAPAGAMENTO, OLD.DOCUMENTO, OLD.NUMERODOC, OLD.CCUSTO, OLD.HISTORICO,
        OLD.VENDEDOR, OLD.COMISSAO, OLD.COMISSAOPAGO, OLD.PARCIAL, OLD.PAGO, OLD.VALJUROS,
        OLD.DESCONTO, OLD.NEGATIVADO, OLD.ATRAZO, OLD.VALORPRINCIPAL, OLD.BAIXAS, OLD.VALOR_ANTES,
        OLD.SERVIDOR, OLD.HORA);
END^

-- Inside a receipt, a payment that lowers VALOR is a part payment: one more BAIXAS, VALOR_ANTES
-- the value before it, and its TBPARCIALDETS row. A receipt that lowers the same instalment again
-- (its discount) adds to that receipt's row instead of counting a second payment.
CREATE OR ALTER TRIGGER TG_PAGPARCIAL_DET FOR TBCREDIARIO
ACTIVE BEFORE UPDATE POSITION 5
AS
DECLARE VARIABLE RECIBO VARCHAR(8);
DECLARE VARIABLE BAIXAS_ANTES INTEGER;
DECLARE VARIABLE DET INTEGER;
BEGIN
    RECIBO = RDB$GET_CONTEXT('USER_TRANSACTION', 'RECIBO');
    IF (RECIBO IS NULL OR RECIBO = '') THEN
        EXIT;
    IF (NOT (NEW.VALOR < OLD.VALOR)) THEN
        EXIT;

    BAIXAS_ANTES = NULL;
    SELECT FIRST 1 COALESCE(E.BAIXAS, 0) FROM TBCREDIARIO_EST E
        WHERE E.RECIBO = :RECIBO AND E.COD = OLD.COD
        INTO :BAIXAS_ANTES;
    IF (BAIXAS_ANTES IS NOT NULL AND COALESCE(OLD.BAIXAS, 0) > BAIXAS_ANTES) THEN
    BEGIN
        -- Already counted in this receipt.
        DET = NULL;
        SELECT FIRST 1 P.COD FROM TBPARCIALDETS P
            WHERE P.CONTA = OLD.COD ORDER BY P.CONTA DESC, P.COD DESC
            INTO :DET;
        UPDATE TBPARCIALDETS
            SET VALOR = COALESCE(VALOR, 0) + (OLD.VALOR - NEW.VALOR), RESTANTE = NEW.VALOR
            WHERE COD = :DET;
        NEW.BAIXAS = OLD.BAIXAS;
        NEW.VALOR_ANTES = OLD.VALOR_ANTES;
        EXIT;
    END

    NEW.BAIXAS = COALESCE(OLD.BAIXAS, 0) + 1;
    NEW.VALOR_ANTES = OLD.VALOR;
    INSERT INTO TBPARCIALDETS (CONTA, DATA, VALOR, VALORANTES, RESTANTE, BAIXAS, VAL_VAL_ANTES)
    VALUES (OLD.COD, COALESCE(NEW.DATAPAGAMENTO, CURRENT_DATE), OLD.VALOR - NEW.VALOR, OLD.VALOR,
        NEW.VALOR, NEW.BAIXAS, OLD.VALOR_ANTES);
END^

-- Every instalment belongs to a customer.
CREATE OR ALTER TRIGGER TBCREDIARIO_AIU0 FOR TBCREDIARIO
ACTIVE AFTER INSERT OR UPDATE POSITION 0
AS
BEGIN
    IF (NEW.CLIENTE IS NULL OR TRIM(NEW.CLIENTE) = '') THEN
        EXCEPTION EX_PARCELA_SEM_CLIENTE;
END^

-- A code repair carries the instalment's receipt copies and part payments to its new code.
CREATE OR ALTER TRIGGER TBCREDIARIO_AU0 FOR TBCREDIARIO
ACTIVE AFTER UPDATE POSITION 1
AS
BEGIN
    IF (NEW.COD IS DISTINCT FROM OLD.COD) THEN
    BEGIN
        UPDATE TBCREDIARIO_EST SET COD = NEW.COD WHERE COD = OLD.COD;
        UPDATE TBPARCIALDETS SET CONTA = NEW.COD WHERE CONTA = OLD.COD;
    END
END^

-- A customer who still owes open instalments stays.
CREATE OR ALTER TRIGGER TG_TBCLIENTES_PARCELAS FOR TBCLIENTES
ACTIVE BEFORE DELETE POSITION 0
AS
BEGIN
    IF (EXISTS(SELECT 1 FROM TBCREDIARIO C WHERE C.CLIENTE = OLD.COD AND C.PAGO = 'N')) THEN
        EXCEPTION EX_CLIENTE_COM_PARCELAS;
END^

-- The instalments of customer CLI still to be received (PAGO "N"), valued at date DTVAL (the
-- date parameter; DT is a result column).
--   VALOR  the amount owed, cut to the cent (the customer never pays a fraction more);
--   ATS    whole days from VENCIMENTO to DTVAL, 0 when not late;
--   JUROS  VALOR x ATS x TBOPCOESGERAIS.JUROSDIARIO / 100, rounded to the cent with half a cent
--          going up, reckoned in whole cents so no step is lost; 0 when VALOR is not positive;
--   VCJ    VALOR + JUROS exactly;
--   VO     the value at posting (VALORPRINCIPAL), VP what has been paid of it, DB the date of
--          the last part payment; VD_* the sale whose COD is the instalment's NUMERODOC.
-- Rows come in due-date order (none first), instalment code within a day, straight off the
-- customer's open-instalments index: a reader wanting that order sorts nothing.
CREATE OR ALTER PROCEDURE PCCREDIARIO (CLI CHAR(8), DTVAL DATE)
RETURNS (
    CD VARCHAR(10), CLT VARCHAR(8), DT DATE, VCM DATE, ATS INTEGER, DB DATE,
    DOCUMENTO VARCHAR(20), HISTORICO VARCHAR(40), PG CHAR(1),
    VALOR NUMERIC(18,2), JUROS NUMERIC(18,2), VCJ NUMERIC(18,2), NTV CHAR(1), NDOC VARCHAR(8),
    VD_DATA DATE, VD_HORA TIME, VD_VALOR NUMERIC(18,2), VD_DESCONTO NUMERIC(18,2),
    VD_ENTRADA NUMERIC(18,2), VP NUMERIC(18,2), VO NUMERIC(18,2))
AS
DECLARE VARIABLE TAXA BIGINT;
DECLARE VARIABLE CENTAVOS BIGINT;
DECLARE VARIABLE PRINCIPAL NUMERIC(18,3);
DECLARE VARIABLE VAL3 NUMERIC(18,3);
DECLARE VARIABLE PARCIAL CHAR(1);
BEGIN
    -- The daily rate in hundredths of a percent (0.33% is 33).
    TAXA = 0;
    SELECT FIRST 1 CAST(COALESCE(G.JUROSDIARIO, 0) * 100 AS BIGINT)
        FROM TBOPCOESGERAIS G ORDER BY G.ID
        INTO :TAXA;
    TAXA = COALESCE(TAXA, 0);

    FOR SELECT C.COD, C.CLIENTE, C.DATA, C.VENCIMENTO, C.DOCUMENTO, C.HISTORICO, C.PAGO,
               C.VALOR, C.NEGATIVADO, SUBSTRING(C.NUMERODOC FROM 1 FOR 8), C.VALORPRINCIPAL, C.PARCIAL,
               V.DATA, V.HORA, V.VALORBRUTO, V.DESCONTO, V.ENTRADA
        FROM TBCREDIARIO C
        LEFT JOIN TBVENDAS V ON V.COD = C.NUMERODOC
        WHERE C.CLIENTE = :CLI AND C.PAGO = 'N'
        ORDER BY C.CLIENTE, C.PAGO, C.VENCIMENTO, C.COD
        INTO :CD, :CLT, :DT, :VCM, :DOCUMENTO, :HISTORICO, :PG, :VAL3, :NTV, :NDOC, :PRINCIPAL,
             :PARCIAL, :VD_DATA, :VD_HORA, :VD_VALOR, :VD_DESCONTO, :VD_ENTRADA
    DO
    BEGIN
        CENTAVOS = TRUNC(COALESCE(VAL3, 0) * 100);
        VALOR = CENTAVOS / 100.00;
        ATS = 0;
        IF (VCM IS NOT NULL AND DTVAL IS NOT NULL AND DTVAL > VCM) THEN
            ATS = DTVAL - VCM;
        IF (CENTAVOS > 0 AND ATS > 0 AND TAXA > 0) THEN
            JUROS = ((CENTAVOS * ATS * TAXA + 5000) / 10000) / 100.00;
        ELSE
            JUROS = 0;
        VCJ = VALOR + JUROS;
        VO = TRUNC(COALESCE(PRINCIPAL, VAL3, 0) * 100) / 100.00;
        VP = VO - VALOR;
        DB = NULL;
        IF (PARCIAL = 'S' OR COALESCE(PRINCIPAL, VAL3) IS DISTINCT FROM VAL3) THEN
            SELECT MAX(P.DATA) FROM TBPARCIALDETS P WHERE P.CONTA = :CD INTO :DB;
        SUSPEND;
    END
END^

-- What reversals took off receipt RECIBO once they marked some of its copies (PC_MARCAR_ESTORNO):
-- DINHEIRO the money and PRINCIPAL the principal its reversed instalments took (their lines; the
-- principal as the instalment's value before the receipt less its rest); INTEIRO 1 when no copy
-- of it stands any more, so the whole receipt was given back. Readers call it only for a receipt
-- with a reversed copy, one index probe telling them so.
CREATE OR ALTER PROCEDURE PC_RECIBO_ESTORNADO (RECIBO VARCHAR(8))
RETURNS (DINHEIRO NUMERIC(18,3), PRINCIPAL NUMERIC(18,3), INTEIRO SMALLINT)
AS
BEGIN
    DINHEIRO = 0;
    PRINCIPAL = 0;
    SELECT COALESCE(SUM(D.VALORPAGO), 0), COALESCE(SUM(COALESCE(E.VALOR, 0) - COALESCE(D.RESTANTE, 0)), 0)
        FROM TBCREDIARIO_EST E
        JOIN TBRECIBOSDET D ON D.RECIBO = E.RECIBO AND D.DOC = E.COD
        WHERE E.RECIBO = :RECIBO AND E.ESTORNADA = 'S'
        INTO :DINHEIRO, :PRINCIPAL;
    INTEIRO = IIF(EXISTS(SELECT 1 FROM TBCREDIARIO_EST E
                         WHERE E.RECIBO = :RECIBO AND E.ESTORNADA IS DISTINCT FROM 'S'), 0, 1);
    SUSPEND;
END^

-- A customer's credit history from DI to DF, in order of date and time. One line per:
--   sale or manual posting: the instalments of one NUMERODOC (not cancelled "C", nor removed "E"
--     unless their removal left its own line), TOTAL their VALORPRINCIPAL; a sale of that code in
--     TBVENDAS makes it "COMPRA EM CREDIARIO" with VENDA "S" and DOC, otherwise "LANCAMENTO MANUAL";
--   TBHISTCLIENTE row: the cash advances (whose instalment has no NUMERODOC), and the edits and
--     removals of instalments (TIPO "A" and "E", DOC the instalment) with what they changed;
--   receipt: TOTAL the money taken, PRINCIPAL its VALOR and JUROS the rest, less what reversals
--     gave back (PC_RECIBO_ESTORNADO); a receipt given back whole has no line.
-- SALDOANTES/SALDODEPOIS run without interest: sales and advances add, receipts take their
-- principal off; the lines before DI open the balance. Only the customer indexes are read: the
-- grouping is by an expression so that the whole NUMERODOC index is never walked.
CREATE OR ALTER PROCEDURE PC_HISTORICO (CLI CHAR(8), DI DATE, DF DATE)
RETURNS (
    DATA DATE, HORA TIME, HISTORICO VARCHAR(40), SALDOANTES NUMERIC(18,2), TOTAL NUMERIC(18,2),
    SALDODEPOIS NUMERIC(18,2), DOC VARCHAR(8), VENDA CHAR(1), DOC_RECIBO INTEGER,
    PRINCIPAL NUMERIC(18,2), JUROS NUMERIC(18,2))
AS
DECLARE VARIABLE SALDO NUMERIC(18,3);
DECLARE VARIABLE TIPO INTEGER;
DECLARE VARIABLE VALOR NUMERIC(18,3);
DECLARE VARIABLE MOVIMENTO NUMERIC(18,3);
DECLARE VARIABLE CHAVE VARCHAR(50);
DECLARE VARIABLE DEVOLVIDO NUMERIC(18,3);
DECLARE VARIABLE DEVOLVIDOPRINC NUMERIC(18,3);
DECLARE VARIABLE INTEIRO SMALLINT;
BEGIN
    SALDO = 0;
    FOR SELECT M.DATA, M.HORA, M.TIPO, M.CHAVE, M.VALOR, M.MOVIMENTO, M.PRINCIPAL, M.RECIBO FROM (
            SELECT MIN(C.DATA) AS DATA, MIN(C.HORA) AS HORA, 1 AS TIPO,
                   C.NUMERODOC || '' AS CHAVE, SUM(C.VALORPRINCIPAL) AS VALOR,
                   SUM(C.VALORPRINCIPAL) AS MOVIMENTO, CAST(NULL AS NUMERIC(18,3)) AS PRINCIPAL,
                   CAST(NULL AS INTEGER) AS RECIBO
                FROM TBCREDIARIO C
                WHERE C.CLIENTE = :CLI AND C.NUMERODOC IS NOT NULL AND TRIM(C.NUMERODOC) <> ''
                  AND (COALESCE(C.PAGO, 'N') NOT IN ('E', 'C')
                       OR (C.PAGO = 'E' AND EXISTS(SELECT 1 FROM TBHISTCLIENTE H
                                                   WHERE H.CLIENTE = :CLI AND H.TIPO = 'E' AND H.DOC = C.COD)))
                GROUP BY C.NUMERODOC || ''
            UNION ALL
            SELECT H.DATA, H.HORA, 2, CAST(H.DESCRICAO AS VARCHAR(50)), H.VALOR, H.VALOR, NULL, NULL
                FROM TBHISTCLIENTE H
                WHERE H.CLIENTE = :CLI
            UNION ALL
            SELECT R.DATA, R.HORA, 3, CAST(R.COD AS VARCHAR(50)),
                   IIF(R.MULTIPLO = 'S', COALESCE(R.TOTAL, 0), COALESCE(R.TOTAL, 0) - COALESCE(R.DESCONTO, 0)),
                   -COALESCE(R.VALOR, 0), COALESCE(R.VALOR, 0), R.ID
                FROM TBRECIBOS R
                WHERE R.CLIENTE = :CLI
        ) M
        ORDER BY M.DATA, M.HORA, M.TIPO, M.CHAVE
        INTO :DATA, :HORA, :TIPO, :CHAVE, :VALOR, :MOVIMENTO, :PRINCIPAL, :DOC_RECIBO
    DO
    BEGIN
        IF (DF IS NOT NULL AND DATA > DF) THEN
            LEAVE;
        IF (TIPO = 3 AND EXISTS(SELECT 1 FROM TBCREDIARIO_EST E WHERE E.RECIBO = :CHAVE AND E.ESTORNADA = 'S')) THEN
        BEGIN
            SELECT DINHEIRO, PRINCIPAL, INTEIRO FROM PC_RECIBO_ESTORNADO(:CHAVE)
                INTO :DEVOLVIDO, :DEVOLVIDOPRINC, :INTEIRO;
            -- Given back whole: no line and nothing off the balance.
            IF (INTEIRO = 1) THEN
                CONTINUE;
            VALOR = VALOR - DEVOLVIDO;
            MOVIMENTO = MOVIMENTO + DEVOLVIDOPRINC;
            PRINCIPAL = PRINCIPAL - DEVOLVIDOPRINC;
        END
        IF (DI IS NOT NULL AND (DATA IS NULL OR DATA < DI)) THEN
            SALDO = SALDO + COALESCE(MOVIMENTO, 0);
        ELSE
        BEGIN
            SALDOANTES = SALDO;
            SALDO = SALDO + COALESCE(MOVIMENTO, 0);
            SALDODEPOIS = SALDO;
            TOTAL = COALESCE(VALOR, 0);
            DOC = NULL;
            VENDA = 'N';
            JUROS = NULL;
            IF (TIPO = 1) THEN
            BEGIN
                HISTORICO = 'LANCAMENTO MANUAL';
                IF (EXISTS(SELECT 1 FROM TBVENDAS V WHERE V.COD = :CHAVE)) THEN
                BEGIN
                    HISTORICO = 'COMPRA EM CREDIARIO';
                    VENDA = 'S';
                    DOC = SUBSTRING(CHAVE FROM 1 FOR 8);
                END
            END
            ELSE IF (TIPO = 2) THEN
                HISTORICO = SUBSTRING(COALESCE(CHAVE, '') FROM 1 FOR 40);
            ELSE
            BEGIN
                HISTORICO = 'RECEBIMENTO ' || COALESCE(CHAVE, '');
                JUROS = TOTAL - PRINCIPAL;
            END
            SUSPEND;
        END
    END
END^

-- The customer's instalments received (PAGO "S") on or before DTVAL (the date parameter; DT is a
-- result column): ATS the days late when paid, VCJ what was paid, JUROS the interest charged,
-- PGMT the payment date, DB the date of the last part payment. Read by the customer index only
-- (the payment-date index would walk every payment of the shop).
CREATE OR ALTER PROCEDURE PCHISTCRED (CLI CHAR(8), DTVAL DATE)
RETURNS (
    CD VARCHAR(10), CLT VARCHAR(8), DT DATE, VCM DATE, PG CHAR(1), JUROS NUMERIC(18,2),
    VALOR NUMERIC(18,2), ATS INTEGER, DB DATE, VCJ NUMERIC(18,2), DOCUMENTO VARCHAR(20),
    HISTORICO VARCHAR(40), PGMT DATE)
AS
BEGIN
    FOR SELECT C.COD, C.CLIENTE, C.DATA, C.VENCIMENTO, C.PAGO, C.VALJUROS, C.VALOR, C.ATRAZO,
               C.VALORPAGO, C.DOCUMENTO, C.HISTORICO, C.DATAPAGAMENTO
        FROM TBCREDIARIO C
        WHERE C.CLIENTE = :CLI AND C.PAGO = 'S' AND C.DATAPAGAMENTO + 0 <= :DTVAL
        INTO :CD, :CLT, :DT, :VCM, :PG, :JUROS, :VALOR, :ATS, :VCJ, :DOCUMENTO, :HISTORICO, :PGMT
    DO
    BEGIN
        DB = NULL;
        SELECT MAX(P.DATA) FROM TBPARCIALDETS P WHERE P.CONTA = :CD INTO :DB;
        SUSPEND;
    END
END^

-- The items of sale VENDA that were not cancelled, with the product's description.
CREATE OR ALTER PROCEDURE PC_PRODUTOS_VENDA (VENDA CHAR(8))
RETURNS (
    ID INTEGER, COD VARCHAR(14), DESCRICAO VARCHAR(100), QUANTIDADE NUMERIC(18,3),
    PRECO NUMERIC(18,3), TOTAL NUMERIC(18,3))
AS
BEGIN
    FOR SELECT I.ID, TRIM(I.PRODUTO), SUBSTRING(P.DESCRICAO FROM 1 FOR 100), I.QUANTIDADE, I.PRECO, I.TOTAL
        FROM TBVENDASDET I
        LEFT JOIN TBPRODUTOS P ON P.COD = I.PRODUTO
        WHERE I.VENDA = :VENDA AND COALESCE(I.CANCELADA, 'N') <> 'S'
        INTO :ID, :COD, :DESCRICAO, :QUANTIDADE, :PRECO, :TOTAL
    DO
        SUSPEND;
END^

SET TERM ; ^

-- One row per customer; N counts the open instalments. A customer with nothing open keeps his
-- row, so the reports print his block.
CREATE OR ALTER VIEW PCCONTADECLI (CLI, N) AS
SELECT C.COD, (SELECT COUNT(*) FROM TBCREDIARIO R WHERE R.CLIENTE = C.COD AND R.PAGO = 'N')
FROM TBCLIENTES C;

-- Current accounts: the balances of a movement, the statement and the rests of part payments.

SET TERM ^ ;

-- A new movement takes the customer's row first (every writer waits for or fails on the same
-- lock), so its SALDOANTES is the balance after the last committed movement whatever the writer
-- read before; the customer's SALDOCC and last-movement date follow.
CREATE OR ALTER TRIGGER TG_TBCCHISTORICO_SALDO FOR TBCCHISTORICO
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE VALOR NUMERIC(18,3);
DECLARE VARIABLE DEBITO SMALLINT;
DECLARE VARIABLE SALDO NUMERIC(18,3);
BEGIN
    VALOR = COALESCE(NEW.VALOR, 0);
    DEBITO = IIF(NEW.TIPO = 'DEBITO', 1, 0);
    SALDO = NULL;
    UPDATE TBCLIENTES
        SET SALDOCC = COALESCE(SALDOCC, 0) + IIF(:DEBITO = 1, :VALOR, -:VALOR),
            ULTMOVDEB = IIF(:DEBITO = 1, NEW.DATA, ULTMOVDEB),
            ULTMOVCRED = IIF(:DEBITO = 1, ULTMOVCRED, NEW.DATA)
        WHERE COD = NEW.CLIENTE
        RETURNING SALDOCC INTO :SALDO;
    IF (SALDO IS NULL) THEN
    BEGIN
        -- No such customer: the movement still carries a consistent pair of balances.
        NEW.SALDOANTES = COALESCE(NEW.SALDOANTES, 0);
        NEW.SALDO = NEW.SALDOANTES + IIF(DEBITO = 1, VALOR, -VALOR);
    END
    ELSE
    BEGIN
        NEW.SALDO = SALDO;
        NEW.SALDOANTES = SALDO - IIF(DEBITO = 1, VALOR, -VALOR);
    END
END^

-- The statement of customer CLIENTE from DI to DF. A current-account customer (TIPO
-- "CONTA CORRENTE"): "SALDO ANTERIOR AO PERIODO" (the balance after his last movement before DI),
-- the period's movements by date and code, "SALDO DEVEDOR ATUAL" (SALDOCC). Any other customer:
-- the lines of his credit history (PC_HISTORICO), each receipt followed by "    RESTANTE" when its
-- instalments were left with a rest, and "SALDO DEVEDOR ATUAL" (what is open on his instalments).
-- Summary lines carry their balance in VALOR. DOCUMENTO is the sale's code on a sale line, the
-- receipt's ID on a receipt line, empty otherwise.
CREATE OR ALTER PROCEDURE PCEXTRATO (DI DATE, DF DATE, CLIENTE VARCHAR(8))
RETURNS (
    DATA DATE, HISTORICO VARCHAR(30), SALDOA NUMERIC(18,3), VALOR NUMERIC(18,3), TIPO VARCHAR(10),
    SALDOM NUMERIC(18,3), VENDA CHAR(1), DOCUMENTO VARCHAR(8), CLI VARCHAR(8), MOV VARCHAR(8))
AS
DECLARE VARIABLE TIPOCLI VARCHAR(20);
DECLARE VARIABLE SALDOCC NUMERIC(18,3);
DECLARE VARIABLE H VARCHAR(40);
DECLARE VARIABLE DOC VARCHAR(8);
DECLARE VARIABLE RECIBO INTEGER;
DECLARE VARIABLE CODRECIBO VARCHAR(8);
DECLARE VARIABLE RESTO NUMERIC(18,3);
DECLARE VARIABLE FINAL NUMERIC(18,3);
BEGIN
    CLI = CLIENTE;
    TIPOCLI = NULL;
    SALDOCC = NULL;
    SELECT C.TIPO, C.SALDOCC FROM TBCLIENTES C WHERE C.COD = :CLIENTE INTO :TIPOCLI, :SALDOCC;

    IF (TIPOCLI = 'CONTA CORRENTE') THEN
    BEGIN
        VALOR = 0;
        SELECT FIRST 1 H.SALDO FROM TBCCHISTORICO H
            WHERE H.CLIENTE = :CLIENTE AND H.DATA < :DI
            ORDER BY H.CLIENTE DESC, H.DATA DESC, H.COD DESC
            INTO :VALOR;
        VALOR = COALESCE(VALOR, 0);
        DATA = DI;
        HISTORICO = 'SALDO ANTERIOR AO PERIODO';
        SALDOA = VALOR;
        SALDOM = VALOR;
        TIPO = NULL;
        VENDA = NULL;
        DOCUMENTO = '';
        MOV = NULL;
        SUSPEND;

        FOR SELECT H.DATA, H.HISTORICO, H.SALDOANTES, H.VALOR, H.TIPO, H.SALDO, H.VENDA, H.DOCUMENTO, H.COD
            FROM TBCCHISTORICO H
            WHERE H.CLIENTE = :CLIENTE AND H.DATA BETWEEN :DI AND :DF
            ORDER BY H.CLIENTE, H.DATA, H.COD
            INTO :DATA, :HISTORICO, :SALDOA, :VALOR, :TIPO, :SALDOM, :VENDA, :DOC, :MOV
        DO
        BEGIN
            DOCUMENTO = IIF(VENDA = 'S', COALESCE(DOC, ''), '');
            SUSPEND;
        END
        FINAL = COALESCE(SALDOCC, 0);
    END
    ELSE
    BEGIN
        FOR SELECT P.DATA, P.HISTORICO, P.SALDOANTES, P.TOTAL, P.SALDODEPOIS, P.VENDA, P.DOC, P.DOC_RECIBO
            FROM PC_HISTORICO(:CLIENTE, :DI, :DF) P
            INTO :DATA, :H, :SALDOA, :VALOR, :SALDOM, :VENDA, :DOC, :RECIBO
        DO
        BEGIN
            HISTORICO = SUBSTRING(COALESCE(H, '') FROM 1 FOR 30);
            MOV = NULL;
            IF (RECIBO IS NOT NULL) THEN
            BEGIN
                TIPO = 'CREDITO';
                DOCUMENTO = CAST(RECIBO AS VARCHAR(8));
            END
            ELSE IF (VALOR < 0) THEN
            BEGIN
                -- An edit or removal that lowered what is owed.
                TIPO = 'CREDITO';
                VALOR = -VALOR;
                DOCUMENTO = '';
            END
            ELSE
            BEGIN
                TIPO = 'DEBITO';
                DOCUMENTO = IIF(VENDA = 'S', COALESCE(DOC, ''), '');
            END
            SUSPEND;

            IF (RECIBO IS NOT NULL) THEN
            BEGIN
                CODRECIBO = NULL;
                RESTO = NULL;
                SELECT R.COD FROM TBRECIBOS R WHERE R.ID = :RECIBO INTO :CODRECIBO;
                SELECT SUM(D.RESTANTE) FROM TBRECIBOSDET D
                    WHERE D.RECIBO = :CODRECIBO
                      AND NOT EXISTS(SELECT 1 FROM TBCREDIARIO_EST E
                                     WHERE E.RECIBO = D.RECIBO AND E.COD = D.DOC AND E.ESTORNADA = 'S')
                    INTO :RESTO;
                IF (RESTO > 0) THEN
                BEGIN
                    HISTORICO = '    RESTANTE';
                    VALOR = RESTO;
                    SALDOA = SALDOM;
                    TIPO = NULL;
                    VENDA = NULL;
                    DOCUMENTO = '';
                    SUSPEND;
                END
            END
        END

        FINAL = 0;
        SELECT SUM(C.VALOR) FROM TBCREDIARIO C WHERE C.CLIENTE = :CLIENTE AND C.PAGO = 'N' INTO :FINAL;
    END

    DATA = DF;
    HISTORICO = 'SALDO DEVEDOR ATUAL';
    VALOR = COALESCE(FINAL, 0);
    SALDOA = VALOR;
    SALDOM = VALOR;
    TIPO = NULL;
    VENDA = NULL;
    DOCUMENTO = '';
    MOV = NULL;
    SUSPEND;
END^

-- The rests of part payments: every open instalment paid in part (PARCIAL "S") whose payment
-- date falls from DI to DF, with what is still open on it.
CREATE OR ALTER PROCEDURE PC_RESTOS (DI DATE, DF DATE)
RETURNS (NOME VARCHAR(60), DATA DATE, RESTO NUMERIC(18,3))
AS
BEGIN
    FOR SELECT L.NOME, C.DATAPAGAMENTO, C.VALOR
        FROM TBCREDIARIO C
        LEFT JOIN TBCLIENTES L ON L.COD = C.CLIENTE
        WHERE C.DATAPAGAMENTO BETWEEN :DI AND :DF AND C.PAGO = 'N' AND C.PARCIAL = 'S'
        INTO :NOME, :DATA, :RESTO
    DO
        SUSPEND;
END^

SET TERM ; ^

-- The overdue lists value each open instalment as PCCREDIARIO does: VALOR cut to the cent,
-- interest VALOR x days late x JUROSDIARIO / 100 in whole cents, half a cent going up.

SET TERM ^ ;

-- The open instalments late at DTVAL (due before it), one row each; STATUS is NEGATIVADO.
CREATE OR ALTER PROCEDURE PCATRASADOS (DTVAL DATE)
RETURNS (
    CD VARCHAR(10), CLT VARCHAR(8), DT DATE, VCM DATE, ATS INTEGER, DB DATE, PG CHAR(1),
    VALOR NUMERIC(18,2), JUROS NUMERIC(18,2), VCJ NUMERIC(18,2), DOCUMENTO VARCHAR(20),
    HISTORICO VARCHAR(40), NOME VARCHAR(60), ENDERECO VARCHAR(60), BAIRRO VARCHAR(20),
    STATUS CHAR(1))
AS
DECLARE VARIABLE TAXA BIGINT;
DECLARE VARIABLE CENTAVOS BIGINT;
DECLARE VARIABLE VAL3 NUMERIC(18,3);
BEGIN
    TAXA = 0;
    SELECT FIRST 1 CAST(COALESCE(G.JUROSDIARIO, 0) * 100 AS BIGINT)
        FROM TBOPCOESGERAIS G ORDER BY G.ID
        INTO :TAXA;
    TAXA = COALESCE(TAXA, 0);

    FOR SELECT C.COD, C.CLIENTE, C.DATA, C.VENCIMENTO, C.PAGO, C.VALOR, C.DOCUMENTO, C.HISTORICO,
               C.NEGATIVADO, C.DATAPAGAMENTO, L.NOME, L.ENDERECO, L.BAIRRO
        FROM TBCREDIARIO C
        LEFT JOIN TBCLIENTES L ON L.COD = C.CLIENTE
        WHERE C.PAGO = 'N' AND C.VENCIMENTO < :DTVAL
        -- The open-by-due-date index alone: the due-date index would walk the paid ones too.
        PLAN JOIN (C INDEX (IX_TBCREDIARIO_PAGO_VENC), L INDEX (PK_TBCLIENTES))
        INTO :CD, :CLT, :DT, :VCM, :PG, :VAL3, :DOCUMENTO, :HISTORICO, :STATUS, :DB, :NOME,
             :ENDERECO, :BAIRRO
    DO
    BEGIN
        CENTAVOS = TRUNC(COALESCE(VAL3, 0) * 100);
        VALOR = CENTAVOS / 100.00;
        ATS = DTVAL - VCM;
        IF (CENTAVOS > 0 AND TAXA > 0) THEN
            JUROS = ((CENTAVOS * ATS * TAXA + 5000) / 10000) / 100.00;
        ELSE
            JUROS = 0;
        VCJ = VALOR + JUROS;
        SUSPEND;
    END
END^

-- One row per customer with open instalments late today and due between DI and DF: TOTAL their
-- value, CORRIGIDO with interest, N the most days late, TEL the phone (else the mobile).
CREATE OR ALTER PROCEDURE PCDEVEDORESPERIODO (DI DATE, DF DATE)
RETURNS (
    CLI VARCHAR(8), NOME VARCHAR(60), TEL VARCHAR(11), ENDERECO VARCHAR(60), BAIRRO VARCHAR(20),
    TOTAL NUMERIC(18,2), CORRIGIDO NUMERIC(18,2), N INTEGER)
AS
DECLARE VARIABLE TAXA BIGINT;
DECLARE VARIABLE HOJE DATE;
DECLARE VARIABLE SOMA BIGINT;
DECLARE VARIABLE SOMAJ BIGINT;
DECLARE VARIABLE FONE VARCHAR(11);
DECLARE VARIABLE CEL VARCHAR(11);
BEGIN
    HOJE = CURRENT_DATE;
    TAXA = 0;
    SELECT FIRST 1 CAST(COALESCE(G.JUROSDIARIO, 0) * 100 AS BIGINT)
        FROM TBOPCOESGERAIS G ORDER BY G.ID
        INTO :TAXA;
    TAXA = COALESCE(TAXA, 0);

    -- Sums in whole cents; each instalment's interest rounded on its own, as the console does.
    FOR SELECT C.CLIENTE,
               SUM(CAST(TRUNC(COALESCE(C.VALOR, 0) * 100) AS BIGINT)),
               SUM(IIF(TRUNC(COALESCE(C.VALOR, 0) * 100) > 0,
                       (CAST(TRUNC(C.VALOR * 100) AS BIGINT) * CAST(:HOJE - C.VENCIMENTO AS INTEGER) * :TAXA + 5000)
                           / 10000, 0)),
               MAX(CAST(:HOJE - C.VENCIMENTO AS INTEGER))
        FROM TBCREDIARIO C
        WHERE C.PAGO = 'N' AND C.VENCIMENTO < :HOJE
          AND C.VENCIMENTO BETWEEN COALESCE(:DI, C.VENCIMENTO) AND COALESCE(:DF, C.VENCIMENTO)
        GROUP BY C.CLIENTE
        PLAN SORT (C INDEX (IX_TBCREDIARIO_PAGO_VENC))
        INTO :CLI, :SOMA, :SOMAJ, :N
    DO
    BEGIN
        TOTAL = SOMA / 100.00;
        CORRIGIDO = (SOMA + SOMAJ) / 100.00;
        NOME = NULL; ENDERECO = NULL; BAIRRO = NULL; FONE = NULL; CEL = NULL;
        SELECT L.NOME, L.ENDERECO, L.BAIRRO, L.FONE, L.CEL FROM TBCLIENTES L WHERE L.COD = :CLI
            INTO :NOME, :ENDERECO, :BAIRRO, :FONE, :CEL;
        TEL = IIF(TRIM(COALESCE(FONE, '')) <> '', FONE, CEL);
        SUSPEND;
    END
END^

-- Every customer with open instalments late today.
CREATE OR ALTER PROCEDURE PCDEVEDORESTOTAL
RETURNS (
    CLI VARCHAR(8), NOME VARCHAR(60), TEL VARCHAR(11), ENDERECO VARCHAR(60), BAIRRO VARCHAR(20),
    TOTAL NUMERIC(18,2), CORRIGIDO NUMERIC(18,2), N INTEGER)
AS
BEGIN
    FOR SELECT CLI, NOME, TEL, ENDERECO, BAIRRO, TOTAL, CORRIGIDO, N
        FROM PCDEVEDORESPERIODO(NULL, NULL)
        INTO :CLI, :NOME, :TEL, :ENDERECO, :BAIRRO, :TOTAL, :CORRIGIDO, :N
    DO
        SUSPEND;
END^

-- The customers of the collection list TBCOBRANCA that have open instalments: TOTAL and ABERTAS
-- of all of them, VENCIDAS and ATRASADO of those late today, MVENC the due date of the least late
-- one. Amounts without interest (COMJUROS "N"); TXJUROS the daily rate in percent; TOTALJUROS
-- the interest of the late ones and VJUROS the late sum with it.
CREATE OR ALTER PROCEDURE PC_COBRANCA
RETURNS (
    CLI VARCHAR(8), NOME VARCHAR(60), ENDERECO VARCHAR(60), BAIRRO VARCHAR(20), CIDADE VARCHAR(50),
    UF VARCHAR(2), CEP VARCHAR(8), TIPO VARCHAR(20), LIMITE NUMERIC(18,2), DATA DATE, ULTCRED DATE,
    TOTAL NUMERIC(18,2), ABERTAS INTEGER, VENCIDAS INTEGER, ATRASADO NUMERIC(18,2), MVENC DATE,
    TOTALJUROS NUMERIC(18,2), VJUROS NUMERIC(18,2), COMJUROS CHAR(1), TXJUROS NUMERIC(18,2))
AS
DECLARE VARIABLE TAXA BIGINT;
DECLARE VARIABLE HOJE DATE;
DECLARE VARIABLE VAL3 NUMERIC(18,3);
DECLARE VARIABLE VENC DATE;
DECLARE VARIABLE CENTAVOS BIGINT;
DECLARE VARIABLE SOMA BIGINT;
DECLARE VARIABLE SOMAV BIGINT;
DECLARE VARIABLE SOMAJ BIGINT;
BEGIN
    HOJE = CURRENT_DATE;
    TXJUROS = 0;
    SELECT FIRST 1 COALESCE(G.JUROSDIARIO, 0) FROM TBOPCOESGERAIS G ORDER BY G.ID INTO :TXJUROS;
    TXJUROS = COALESCE(TXJUROS, 0);
    TAXA = CAST(TXJUROS * 100 AS BIGINT);
    COMJUROS = 'N';

    FOR SELECT L.COD, L.NOME, L.ENDERECO, L.BAIRRO, L.CIDADE, L.UF, L.CEP, L.TIPO, L.LIMITE,
               L.DATA_CAD, L.ULTMOVCRED
        FROM TBCOBRANCA B
        JOIN TBCLIENTES L ON L.COD = B.CLIENTE
        INTO :CLI, :NOME, :ENDERECO, :BAIRRO, :CIDADE, :UF, :CEP, :TIPO, :LIMITE, :DATA, :ULTCRED
    DO
    BEGIN
        ABERTAS = 0; VENCIDAS = 0; SOMA = 0; SOMAV = 0; SOMAJ = 0; MVENC = NULL;
        FOR SELECT C.VALOR, C.VENCIMENTO FROM TBCREDIARIO C
            WHERE C.CLIENTE = :CLI AND C.PAGO = 'N'
            PLAN (C INDEX (IX_TBCREDIARIO_CLIENTE))
            INTO :VAL3, :VENC
        DO
        BEGIN
            CENTAVOS = TRUNC(COALESCE(VAL3, 0) * 100);
            ABERTAS = ABERTAS + 1;
            SOMA = SOMA + CENTAVOS;
            IF (VENC < HOJE) THEN
            BEGIN
                VENCIDAS = VENCIDAS + 1;
                SOMAV = SOMAV + CENTAVOS;
                IF (CENTAVOS > 0 AND TAXA > 0) THEN
                    SOMAJ = SOMAJ + (CENTAVOS * (HOJE - VENC) * TAXA + 5000) / 10000;
                IF (MVENC IS NULL OR VENC > MVENC) THEN
                    MVENC = VENC;
            END
        END
        IF (ABERTAS > 0) THEN
        BEGIN
            TOTAL = SOMA / 100.00;
            ATRASADO = SOMAV / 100.00;
            TOTALJUROS = SOMAJ / 100.00;
            VJUROS = (SOMAV + SOMAJ) / 100.00;
            SUSPEND;
        END
    END
END^

SET TERM ; ^

SET TERM ^ ;

-- Reversing a receipt marks its copies ESTORNADA "S"; each marked copy puts its instalment back as
-- it stood before the receipt and drops the part payment the receipt counted. A reversal never
-- undoes a later change: a newer copy of the same instalment still standing (a later receipt), or
-- a payment already undone (neither paid nor a part payment above the copy's), refuses the whole.
CREATE OR ALTER TRIGGER TG_ESTORNO_RECIBO FOR TBCREDIARIO_EST
ACTIVE AFTER UPDATE POSITION 0
AS
DECLARE VARIABLE PAGO VARCHAR(1);
DECLARE VARIABLE BAIXAS INTEGER;
DECLARE VARIABLE DET INTEGER;
BEGIN
    IF (NEW.ESTORNADA IS DISTINCT FROM 'S' OR OLD.ESTORNADA IS NOT DISTINCT FROM 'S') THEN
        EXIT;
    -- Marked by a reversal that has already put the instalment back itself (PC_MARCAR_ESTORNO).
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'ESTORNO_DEVOLVIDO') = 'S') THEN
        EXIT;
    -- By the instalment's index only: a range of the key would walk every later copy.
    IF (EXISTS(SELECT 1 FROM TBCREDIARIO_EST E
               WHERE E.COD = NEW.COD AND E.ID + 0 > NEW.ID AND E.ESTORNADA IS DISTINCT FROM 'S')) THEN
        EXCEPTION EX_ESTORNO_RECUSADO;
    PAGO = NULL;
    BAIXAS = NULL;
    SELECT C.PAGO, COALESCE(C.BAIXAS, 0) FROM TBCREDIARIO C WHERE C.COD = NEW.COD
        INTO :PAGO, :BAIXAS;
    IF (BAIXAS IS NULL OR (PAGO IS DISTINCT FROM 'S' AND BAIXAS <= COALESCE(NEW.BAIXAS, 0))) THEN
        EXCEPTION EX_ESTORNO_RECUSADO;
    IF (BAIXAS > COALESCE(NEW.BAIXAS, 0)) THEN
    BEGIN
        DET = NULL;
        SELECT FIRST 1 P.COD FROM TBPARCIALDETS P
            WHERE P.CONTA = NEW.COD ORDER BY P.CONTA DESC, P.COD DESC
            INTO :DET;
        IF (DET IS NOT NULL) THEN
            DELETE FROM TBPARCIALDETS WHERE COD = :DET;
    END
    UPDATE TBCREDIARIO SET
        CLIENTE = NEW.CLIENTE, DATA = NEW.DATA, VALOR = NEW.VALOR, VENCIMENTO = NEW.VENCIMENTO,
        VALORPAGO = NEW.VALORPAGO, JUROS = NEW.JUROS, DATAPAGAMENTO = NEW.DATAPAGAMENTO,
        DOCUMENTO = NEW.DOCUMENTO, NUMERODOC = NEW.NUMERODOC, CCUSTO = NEW.CCUSTO,
        HISTORICO = NEW.HISTORICO, VENDEDOR = NEW.VENDEDOR, COMISSAO = NEW.COMISSAO,
        COMISSAOPAGO = NEW.COMISSAOPAGO, PARCIAL = NEW.PARCIAL, PAGO = NEW.PAGO,
        VALJUROS = NEW.VALJUROS, DESCONTO = NEW.DESCONTO, NEGATIVADO = NEW.NEGATIVADO,
        ATRAZO = NEW.ATRAZO, VALORPRINCIPAL = NEW.VALORPRINCIPAL, BAIXAS = NEW.BAIXAS,
        VALOR_ANTES = NEW.VALOR_ANTES, SERVIDOR = NEW.SERVIDOR, HORA = NEW.HORA
    WHERE COD = NEW.COD;
END^

-- Every reversal marks what it undid here, in its own transaction, so that the history, the
-- statement and the received-accounts report leave a reversed receipt out whichever window
-- reversed it. RECIBO given: every copy of that receipt still standing, and TG_ESTORNO_RECIBO puts
-- each instalment back (or refuses the whole). PARCELA given instead: the instalment's newest
-- standing copy, whose instalment the caller has already put back, so the trigger leaves it alone.
-- With RESTAURAR 1 the caller has not put the instalment back: TG_ESTORNO_RECIBO restores it from
-- that copy, as it stood before the receipt (a settled instalment reversed as a whole payment).
-- COPIAS the copies marked; MARCADO their receipt; VALOR the money that receipt took for the
-- instalment (TOTAL less the discount for one instalment, its line for several), on PARCELA only.
CREATE OR ALTER PROCEDURE PC_MARCAR_ESTORNO (RECIBO VARCHAR(8), PARCELA VARCHAR(8), RESTAURAR SMALLINT = 0)
RETURNS (COPIAS INTEGER, MARCADO VARCHAR(8), VALOR NUMERIC(18,3))
AS
DECLARE VARIABLE ID INTEGER;
DECLARE VARIABLE MULTIPLO VARCHAR(1);
DECLARE VARIABLE NADA INTEGER;
BEGIN
    COPIAS = 0;
    MARCADO = NULL;
    VALOR = NULL;
    IF (COALESCE(TRIM(PARCELA), '') = '') THEN
    BEGIN
        UPDATE TBCREDIARIO_EST SET ESTORNADA = 'S'
            WHERE RECIBO = :RECIBO AND ESTORNADA IS DISTINCT FROM 'S';
        COPIAS = ROW_COUNT;
        IF (COPIAS > 0) THEN
            MARCADO = RECIBO;
    END
    ELSE
    BEGIN
        ID = NULL;
        SELECT FIRST 1 E.ID, E.RECIBO FROM TBCREDIARIO_EST E
            WHERE E.COD = :PARCELA AND E.ESTORNADA IS DISTINCT FROM 'S'
            ORDER BY E.ID DESC
            INTO :ID, :MARCADO;
        IF (ID IS NOT NULL) THEN
        BEGIN
            IF (COALESCE(RESTAURAR, 0) = 0) THEN
                NADA = RDB$SET_CONTEXT('USER_TRANSACTION', 'ESTORNO_DEVOLVIDO', 'S');
            UPDATE TBCREDIARIO_EST SET ESTORNADA = 'S' WHERE ID = :ID;
            COPIAS = ROW_COUNT;
            NADA = RDB$SET_CONTEXT('USER_TRANSACTION', 'ESTORNO_DEVOLVIDO', NULL);
            MULTIPLO = NULL;
            SELECT FIRST 1 R.MULTIPLO,
                   IIF(R.MULTIPLO = 'S', NULL, COALESCE(R.TOTAL, 0) - COALESCE(R.DESCONTO, 0))
                FROM TBRECIBOS R WHERE R.COD = :MARCADO
                INTO :MULTIPLO, :VALOR;
            IF (MULTIPLO = 'S') THEN
                SELECT SUM(D.VALORPAGO) FROM TBRECIBOSDET D WHERE D.RECIBO = :MARCADO AND D.DOC = :PARCELA
                    INTO :VALOR;
        END
    END
    SUSPEND;
END^

SET TERM ; ^

-- The credit reports. Amounts are cut to the cent and interest is VALOR x days late x
-- JUROSDIARIO / 100 in whole cents per instalment, half a cent going up, as PCCREDIARIO does.

SET TERM ^ ;

CREATE OR ALTER TRIGGER TG_TB_AUT_LIMITE_ID FOR TB_AUT_LIMITE
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_TB_AUT_LIMITE_ID;
END^

SET TERM ; ^

-- Customers with an open instalment late at yesterday (the date the overdue report values at),
-- so that every debtor listed has at least one line.
CREATE OR ALTER VIEW PCDEVEDORES (CLI, NOME) AS
SELECT L.COD, L.NOME
FROM TBCLIENTES L
WHERE EXISTS (SELECT 1 FROM TBCREDIARIO C
              WHERE C.CLIENTE = L.COD AND C.PAGO = 'N' AND C.VENCIMENTO < CURRENT_DATE - 1);

SET TERM ^ ;

-- The same for the instalments due from DI to DF.
CREATE OR ALTER PROCEDURE PC_DEVEDORESPERIODO (DI DATE, DF DATE)
RETURNS (CLI VARCHAR(8), NOME VARCHAR(60))
AS
BEGIN
    FOR SELECT C.CLIENTE, MAX(L.NOME)
        FROM TBCREDIARIO C
        JOIN TBCLIENTES L ON L.COD = C.CLIENTE
        WHERE C.PAGO = 'N' AND C.VENCIMENTO < CURRENT_DATE - 1 AND C.VENCIMENTO BETWEEN :DI AND :DF
        GROUP BY C.CLIENTE
        INTO :CLI, :NOME
    DO
        SUSPEND;
END^

-- One row per customer with open instalments: PRINCIPAL what is open, VENCIDO the part due
-- before today, VALJUROS the interest today, ULTPAG the last payment (null when none).
CREATE OR ALTER PROCEDURE PC_REL_DEVEDORES
RETURNS (
    CLI VARCHAR(8), NOME VARCHAR(60), TEL VARCHAR(11), PRINCIPAL NUMERIC(18,2), VENCIDO NUMERIC(18,2),
    VALJUROS NUMERIC(18,2), TOTAL NUMERIC(18,2), ULTPAG DATE, ENDERECO VARCHAR(60), BAIRRO VARCHAR(20))
AS
DECLARE VARIABLE TAXA BIGINT;
DECLARE VARIABLE HOJE DATE;
DECLARE VARIABLE SOMA BIGINT;
DECLARE VARIABLE SOMAV BIGINT;
DECLARE VARIABLE SOMAJ BIGINT;
DECLARE VARIABLE FONE VARCHAR(11);
DECLARE VARIABLE CEL VARCHAR(11);
BEGIN
    HOJE = CURRENT_DATE;
    TAXA = 0;
    SELECT FIRST 1 CAST(COALESCE(G.JUROSDIARIO, 0) * 100 AS BIGINT)
        FROM TBOPCOESGERAIS G ORDER BY G.ID
        INTO :TAXA;
    TAXA = COALESCE(TAXA, 0);

    FOR SELECT C.CLIENTE,
               SUM(CAST(TRUNC(COALESCE(C.VALOR, 0) * 100) AS BIGINT)),
               SUM(IIF(C.VENCIMENTO < :HOJE, CAST(TRUNC(COALESCE(C.VALOR, 0) * 100) AS BIGINT), 0)),
               SUM(IIF(C.VENCIMENTO < :HOJE AND TRUNC(COALESCE(C.VALOR, 0) * 100) > 0,
                       (CAST(TRUNC(C.VALOR * 100) AS BIGINT) * CAST(:HOJE - C.VENCIMENTO AS INTEGER) * :TAXA + 5000)
                           / 10000, 0))
        FROM TBCREDIARIO C
        WHERE C.PAGO = 'N'
        GROUP BY C.CLIENTE
        PLAN SORT (C INDEX (IX_TBCREDIARIO_PAGO_VENC))
        INTO :CLI, :SOMA, :SOMAV, :SOMAJ
    DO
    BEGIN
        PRINCIPAL = SOMA / 100.00;
        VENCIDO = SOMAV / 100.00;
        VALJUROS = SOMAJ / 100.00;
        TOTAL = (SOMA + SOMAJ) / 100.00;
        NOME = NULL; ENDERECO = NULL; BAIRRO = NULL; FONE = NULL; CEL = NULL; ULTPAG = NULL;
        SELECT L.NOME, L.ENDERECO, L.BAIRRO, L.FONE, L.CEL FROM TBCLIENTES L WHERE L.COD = :CLI
            INTO :NOME, :ENDERECO, :BAIRRO, :FONE, :CEL;
        TEL = IIF(TRIM(COALESCE(FONE, '')) <> '', FONE, CEL);
        SELECT MAX(P.DATAPAGAMENTO) FROM TBCREDIARIO P
            WHERE P.CLIENTE = :CLI AND P.PAGO IN ('S', 'N')
            INTO :ULTPAG;
        SUSPEND;
    END
END^

-- PC_REL_DEVEDORES with GT, everything open, the same on every row.
CREATE OR ALTER PROCEDURE PC_REL_CONTAS_ABERTAS
RETURNS (
    CLI VARCHAR(8), NOME VARCHAR(60), TEL VARCHAR(11), PRINCIPAL NUMERIC(18,2), VENCIDO NUMERIC(18,2),
    VALJUROS NUMERIC(18,2), TOTAL NUMERIC(18,2), ULTPAG DATE, ENDERECO VARCHAR(60), BAIRRO VARCHAR(20),
    GT NUMERIC(18,2))
AS
DECLARE VARIABLE SOMA BIGINT;
BEGIN
    SELECT SUM(CAST(TRUNC(COALESCE(C.VALOR, 0) * 100) AS BIGINT)) FROM TBCREDIARIO C WHERE C.PAGO = 'N'
        INTO :SOMA;
    GT = COALESCE(SOMA, 0) / 100.00;
    FOR SELECT CLI, NOME, TEL, PRINCIPAL, VENCIDO, VALJUROS, TOTAL, ULTPAG, ENDERECO, BAIRRO
        FROM PC_REL_DEVEDORES
        INTO :CLI, :NOME, :TEL, :PRINCIPAL, :VENCIDO, :VALJUROS, :TOTAL, :ULTPAG, :ENDERECO, :BAIRRO
    DO
        SUSPEND;
END^

-- The open instalments due from DI to DF, with the seller of each (CODVDD and his name).
CREATE OR ALTER PROCEDURE PC_REL_CONTAS_PERIODO_VDD (DI DATE, DF DATE)
RETURNS (
    CODIGO VARCHAR(8), CODCLI VARCHAR(8), NOME VARCHAR(60), DT DATE, VENCIMENTO DATE, VAL NUMERIC(18,2),
    CODVDD VARCHAR(8), VENDEDOR VARCHAR(30))
AS
DECLARE VARIABLE VAL3 NUMERIC(18,3);
BEGIN
    FOR SELECT TRIM(C.COD), TRIM(C.CLIENTE), L.NOME, C.DATA, C.VENCIMENTO, C.VALOR, TRIM(C.VENDEDOR), V.NOME
        FROM TBCREDIARIO C
        LEFT JOIN TBCLIENTES L ON L.COD = C.CLIENTE
        LEFT JOIN TBVENDEDORES V ON V.COD = C.VENDEDOR
        WHERE C.PAGO = 'N' AND C.VENCIMENTO BETWEEN :DI AND :DF
        INTO :CODIGO, :CODCLI, :NOME, :DT, :VENCIMENTO, :VAL3, :CODVDD, :VENDEDOR
    DO
    BEGIN
        VAL = TRUNC(COALESCE(VAL3, 0) * 100) / 100.00;
        SUSPEND;
    END
END^

CREATE OR ALTER PROCEDURE PC_REL_CONTAS_PERIODO (DI DATE, DF DATE)
RETURNS (
    CODIGO VARCHAR(8), CODCLI VARCHAR(8), NOME VARCHAR(60), DT DATE, VENCIMENTO DATE, VAL NUMERIC(18,2))
AS
DECLARE VARIABLE VAL3 NUMERIC(18,3);
BEGIN
    FOR SELECT TRIM(C.COD), TRIM(C.CLIENTE), L.NOME, C.DATA, C.VENCIMENTO, C.VALOR
        FROM TBCREDIARIO C
        LEFT JOIN TBCLIENTES L ON L.COD = C.CLIENTE
        WHERE C.PAGO = 'N' AND C.VENCIMENTO BETWEEN :DI AND :DF
        INTO :CODIGO, :CODCLI, :NOME, :DT, :VENCIMENTO, :VAL3
    DO
    BEGIN
        VAL = TRUNC(COALESCE(VAL3, 0) * 100) / 100.00;
        SUSPEND;
    END
END^

-- The receipts from DI to DF as they stand after reversals: DINHEIRO the money taken as the receipt
-- keeps it (TOTAL less the discount for one instalment, TOTAL for several) and PRINCIPAL what it
-- took off the debt (its VALOR), both less what reversals gave back (PC_RECIBO_ESTORNADO); a
-- receipt given back whole is left out.
CREATE OR ALTER PROCEDURE PC_RECIBOS_PERIODO (DI DATE, DF DATE)
RETURNS (COD VARCHAR(8), CLIENTE VARCHAR(8), NOME VARCHAR(60), DATA DATE, DINHEIRO NUMERIC(18,3),
         PRINCIPAL NUMERIC(18,3))
AS
DECLARE VARIABLE DEVOLVIDO NUMERIC(18,3);
DECLARE VARIABLE DEVOLVIDOPRINC NUMERIC(18,3);
DECLARE VARIABLE INTEIRO SMALLINT;
BEGIN
    FOR SELECT R.COD, R.CLIENTE, L.NOME, R.DATA,
               IIF(R.MULTIPLO = 'S', COALESCE(R.TOTAL, 0), COALESCE(R.TOTAL, 0) - COALESCE(R.DESCONTO, 0)),
               COALESCE(R.VALOR, 0)
        FROM TBRECIBOS R
        LEFT JOIN TBCLIENTES L ON L.COD = R.CLIENTE
        WHERE R.DATA BETWEEN :DI AND :DF
        INTO :COD, :CLIENTE, :NOME, :DATA, :DINHEIRO, :PRINCIPAL
    DO
    BEGIN
        IF (EXISTS(SELECT 1 FROM TBCREDIARIO_EST E WHERE E.RECIBO = :COD AND E.ESTORNADA = 'S')) THEN
        BEGIN
            SELECT DINHEIRO, PRINCIPAL, INTEIRO FROM PC_RECIBO_ESTORNADO(:COD)
                INTO :DEVOLVIDO, :DEVOLVIDOPRINC, :INTEIRO;
            IF (INTEIRO = 1) THEN
                CONTINUE;
            DINHEIRO = DINHEIRO - DEVOLVIDO;
            PRINCIPAL = PRINCIPAL - DEVOLVIDOPRINC;
        END
        SUSPEND;
    END
END^

-- The interest taken from DI to DF, one row per receipt with interest (PC_RECIBOS_PERIODO): DT its
-- date, VAL the money it took less its principal (for one instalment the interest less the
-- discount), part payments included and reversals left out. Instalments paid with no receipt of
-- the program behind them (no copy in TBCREDIARIO_EST) count by their payment date, their
-- interest less the discount.
CREATE OR ALTER PROCEDURE PC_REL_JUROS_PERIODO (DI DATE, DF DATE)
RETURNS (CODCLI VARCHAR(8), NOME VARCHAR(60), DT DATE, VAL NUMERIC(18,2))
AS
BEGIN
    FOR SELECT CLIENTE, NOME, DATA, DINHEIRO - PRINCIPAL
        FROM PC_RECIBOS_PERIODO(:DI, :DF)
        WHERE DINHEIRO - PRINCIPAL > 0
        INTO :CODCLI, :NOME, :DT, :VAL
    DO
        SUSPEND;

    FOR SELECT C.CLIENTE, L.NOME, C.DATAPAGAMENTO, COALESCE(C.VALJUROS, 0) - COALESCE(C.DESCONTO, 0)
        FROM TBCREDIARIO C
        LEFT JOIN TBCLIENTES L ON L.COD = C.CLIENTE
        WHERE C.DATAPAGAMENTO BETWEEN :DI AND :DF AND C.PAGO = 'S'
          AND COALESCE(C.VALJUROS, 0) - COALESCE(C.DESCONTO, 0) > 0
          AND NOT EXISTS(SELECT 1 FROM TBCREDIARIO_EST E WHERE E.COD = C.COD)
        INTO :CODCLI, :NOME, :DT, :VAL
    DO
        SUSPEND;
END^

-- The receipts from DI to DF, VALOR the money taken less what reversals gave back
-- (PC_RECIBOS_PERIODO).
CREATE OR ALTER PROCEDURE PC_CONTASRECEBIDAS (DI DATE, DF DATE)
RETURNS (CLIENTE VARCHAR(8), NOME VARCHAR(60), DATA DATE, VALOR NUMERIC(18,2))
AS
BEGIN
    FOR SELECT CLIENTE, NOME, DATA, DINHEIRO
        FROM PC_RECIBOS_PERIODO(:DI, :DF)
        INTO :CLIENTE, :NOME, :DATA, :VALOR
    DO
        SUSPEND;
END^

SET TERM ; ^
