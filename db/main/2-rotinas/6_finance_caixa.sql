-- Cash balances of the daily cash view and the summary of balances. Every entry counts,
-- change given back to a customer ("TROCO DO CLIENTE") included: only the entry lists leave it
-- out. The cash box "TODOS" stands for every cash box.

SET TERM ^ ;

-- Credits, debits and balance of one cash box (or "TODOS") on one day.
CREATE OR ALTER PROCEDURE PCCXSALDO (P_CX VARCHAR(8), P_DT DATE)
RETURNS (DT DATE, CD NUMERIC(18,3), DB NUMERIC(18,3), SALDO NUMERIC(18,3))
AS
BEGIN
    DT = P_DT;
    IF (P_CX = 'TODOS') THEN
        SELECT COALESCE(SUM(IIF(CONTA = 'CREDITO', VALOR, 0)), 0),
               COALESCE(SUM(IIF(CONTA = 'DEBITO', VALOR, 0)), 0)
          FROM TBCAIXA
         WHERE DATA = :P_DT
          INTO :CD, :DB;
    ELSE
        SELECT COALESCE(SUM(IIF(CONTA = 'CREDITO', VALOR, 0)), 0),
               COALESCE(SUM(IIF(CONTA = 'DEBITO', VALOR, 0)), 0)
          FROM TBCAIXA
         WHERE DATA = :P_DT AND CAIXA = :P_CX
          INTO :CD, :DB;
    SALDO = CD - DB;
    SUSPEND;
END^

-- The day's entries of one cash box (or "TODOS") by payment form; debits negative, so the sum
-- of a form is what it left in the box.
CREATE OR ALTER PROCEDURE PC_CAIXADIARIO (P_CX VARCHAR(8), P_DATA DATE)
RETURNS (V_TIPO VARCHAR(15), D_VALOR NUMERIC(18,3))
AS
BEGIN
    IF (P_CX = 'TODOS') THEN
        FOR SELECT TIPO, IIF(CONTA = 'DEBITO', -VALOR, VALOR)
              FROM TBCAIXA
             WHERE DATA = :P_DATA AND CONTA IN ('CREDITO', 'DEBITO')
              INTO :V_TIPO, :D_VALOR
        DO
            SUSPEND;
    ELSE
        FOR SELECT TIPO, IIF(CONTA = 'DEBITO', -VALOR, VALOR)
              FROM TBCAIXA
             WHERE DATA = :P_DATA AND CAIXA = :P_CX AND CONTA IN ('CREDITO', 'DEBITO')
              INTO :V_TIPO, :D_VALOR
        DO
            SUSPEND;
END^

SET TERM ; ^

-- One row per day with entries, every cash box. A period filter on DT reaches the DATA index.
CREATE OR ALTER VIEW PCCXSALDOS (DT, CD, DB, SALDO) AS
    SELECT DATA,
           SUM(IIF(CONTA = 'CREDITO', VALOR, 0)),
           SUM(IIF(CONTA = 'DEBITO', VALOR, 0)),
           SUM(IIF(CONTA = 'CREDITO', VALOR, IIF(CONTA = 'DEBITO', -VALOR, 0)))
      FROM TBCAIXA
     GROUP BY DATA;
