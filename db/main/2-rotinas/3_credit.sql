-- Customer credit: keys given by the database, the credit triggers and the credit procedure.
--
-- A receipt draws its number first and names it in its transaction before it touches any
-- instalment:  SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'RECIBO', :recibo) FROM RDB$DATABASE
-- Only updates made under that name keep a copy of the instalment (TBCREDIARIO_EST) and count
-- part payments (BAIXAS, VALOR_ANTES, TBPARCIALDETS); edits and reversals outside a receipt do
-- neither. The name ends with the transaction, so a rolled-back receipt leaves nothing behind.

CREATE EXCEPTION EX_PARCELA_SEM_CLIENTE 'Parcela de crediario sem cliente';
CREATE EXCEPTION EX_CLIENTE_COM_PARCELAS 'Este cliente possui parcelas em aberto no crediario';

SET TERM ^ ;

CREATE TRIGGER TG_TBRECIBOS_ID FOR TBRECIBOS
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_TBRECIBOS_ID;
END^

CREATE TRIGGER TG_TBRECIBOSDET_ID FOR TBRECIBOSDET
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_TBRECIBOSDET_ID;
END^

CREATE TRIGGER TG_TBHISTCLIENTE_COD FOR TBHISTCLIENTE
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.COD IS NULL) THEN
        NEW.COD = NEXT VALUE FOR GEN_TBHISTCLIENTE_COD;
END^

CREATE TRIGGER TG_TBCAIXA_ID FOR TBCAIXA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_TBCAIXA_ID;
END^

CREATE TRIGGER TG_TBCREDIARIO_EST_ID FOR TBCREDIARIO_EST
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_TBCREDIARIO_EST_ID;
END^

CREATE TRIGGER TG_TBPARCIALDETS_COD FOR TBPARCIALDETS
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.COD IS NULL) THEN
        NEW.COD = NEXT VALUE FOR GEN_TBPARCIALDETS_COD;
END^

-- The eight credit triggers. The credit repair switches all of them off by name while it cuts
-- open amounts to cents, so that its rewrite is neither a receipt nor a part payment.

-- A new instalment: its value at posting, no part payments, open, not listed.
CREATE TRIGGER TB_ATUALIZA_VP_CRED FOR TBCREDIARIO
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
CREATE TRIGGER NEGAT_BIU0 FOR TBCREDIARIO
ACTIVE BEFORE INSERT OR UPDATE POSITION 1
AS
BEGIN
    IF (NEW.NEGATIVADO IS NULL OR TRIM(NEW.NEGATIVADO) = '') THEN
        NEW.NEGATIVADO = 'N';
END^

-- An instalment always has a value; a missing one is zero, never NULL in a balance. An older row
-- without its value at posting gets the value it had before this change, not the lowered one.
CREATE TRIGGER TG_CHK_VALOR_CREDIARIO FOR TBCREDIARIO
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
CREATE TRIGGER TG_ATUALIZA_CREDIARIO FOR TBCREDIARIO
ACTIVE BEFORE UPDATE POSITION 3
AS
BEGIN
    IF (NEW.PAGO = 'S' AND OLD.PAGO IS DISTINCT FROM 'S' AND NEW.DATAPAGAMENTO IS NULL) THEN
        NEW.DATAPAGAMENTO = CURRENT_DATE;
END^

-- Inside a receipt: the instalment as it stood before the receipt, once per receipt.
CREATE TRIGGER T_H_PAGCONTA_BU0 FOR TBCREDIARIO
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
CREATE TRIGGER TG_PAGPARCIAL_DET FOR TBCREDIARIO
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
CREATE TRIGGER TBCREDIARIO_AIU0 FOR TBCREDIARIO
ACTIVE AFTER INSERT OR UPDATE POSITION 0
AS
BEGIN
    IF (NEW.CLIENTE IS NULL OR TRIM(NEW.CLIENTE) = '') THEN
        EXCEPTION EX_PARCELA_SEM_CLIENTE;
END^

-- A code repair carries the instalment's receipt copies and part payments to its new code.
CREATE TRIGGER TBCREDIARIO_AU0 FOR TBCREDIARIO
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
CREATE TRIGGER TG_TBCLIENTES_PARCELAS FOR TBCLIENTES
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
CREATE PROCEDURE PCCREDIARIO (CLI CHAR(8), DTVAL DATE)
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

-- A customer's credit history from DI to DF, in order of date and time. One line per:
--   sale or manual posting: the instalments of one NUMERODOC (not removed "E" nor cancelled "C"),
--     TOTAL their VALORPRINCIPAL; a sale of that code in TBVENDAS makes it "COMPRA EM CREDIARIO"
--     with VENDA "S" and DOC, otherwise "LANCAMENTO MANUAL";
--   TBHISTCLIENTE row (the cash advances, whose instalment has no NUMERODOC);
--   receipt not reversed: TOTAL the money taken, PRINCIPAL its VALOR and JUROS the rest.
-- SALDOANTES/SALDODEPOIS run without interest: sales and advances add, receipts take their
-- principal off; the lines before DI open the balance. Only the customer indexes are read: the
-- grouping is by an expression so that the whole NUMERODOC index is never walked.
CREATE PROCEDURE PC_HISTORICO (CLI CHAR(8), DI DATE, DF DATE)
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
BEGIN
    SALDO = 0;
    FOR SELECT M.DATA, M.HORA, M.TIPO, M.CHAVE, M.VALOR, M.MOVIMENTO, M.PRINCIPAL, M.RECIBO FROM (
            SELECT MIN(C.DATA) AS DATA, MIN(C.HORA) AS HORA, 1 AS TIPO,
                   C.NUMERODOC || '' AS CHAVE, SUM(C.VALORPRINCIPAL) AS VALOR,
                   SUM(C.VALORPRINCIPAL) AS MOVIMENTO, CAST(NULL AS NUMERIC(18,3)) AS PRINCIPAL,
                   CAST(NULL AS INTEGER) AS RECIBO
                FROM TBCREDIARIO C
                WHERE C.CLIENTE = :CLI AND C.NUMERODOC IS NOT NULL AND TRIM(C.NUMERODOC) <> ''
                  AND COALESCE(C.PAGO, 'N') NOT IN ('E', 'C')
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
                  AND NOT EXISTS(SELECT 1 FROM TBCREDIARIO_EST E WHERE E.RECIBO = R.COD AND E.ESTORNADA = 'S')
        ) M
        ORDER BY M.DATA, M.HORA, M.TIPO, M.CHAVE
        INTO :DATA, :HORA, :TIPO, :CHAVE, :VALOR, :MOVIMENTO, :PRINCIPAL, :DOC_RECIBO
    DO
    BEGIN
        IF (DF IS NOT NULL AND DATA > DF) THEN
            LEAVE;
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
CREATE PROCEDURE PCHISTCRED (CLI CHAR(8), DTVAL DATE)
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
CREATE PROCEDURE PC_PRODUTOS_VENDA (VENDA CHAR(8))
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
CREATE VIEW PCCONTADECLI (CLI, N) AS
SELECT C.COD, (SELECT COUNT(*) FROM TBCREDIARIO R WHERE R.CLIENTE = C.COD AND R.PAGO = 'N')
FROM TBCLIENTES C;

-- Current accounts: the balances of a movement, the statement and the rests of part payments.

SET TERM ^ ;

-- A new movement takes the customer's row first (every writer waits for or fails on the same
-- lock), so its SALDOANTES is the balance after the last committed movement whatever the writer
-- read before; the customer's SALDOCC and last-movement date follow.
CREATE TRIGGER TG_TBCCHISTORICO_SALDO FOR TBCCHISTORICO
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
CREATE PROCEDURE PCEXTRATO (DI DATE, DF DATE, CLIENTE VARCHAR(8))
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
                SELECT SUM(D.RESTANTE) FROM TBRECIBOSDET D WHERE D.RECIBO = :CODRECIBO INTO :RESTO;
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
CREATE PROCEDURE PC_RESTOS (DI DATE, DF DATE)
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
