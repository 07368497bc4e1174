-- The payment lines of every sale already recorded cancelled, and of every DAV, are marked as the
-- database now marks them (CANCELADA "V"; a line the till marked "S" keeps its mark), so the
-- readers tell the lines that count nowhere without reading the sale. An NF-e already entered is
-- found by its supplier and number through an index, however many entries the supplier has.

UPDATE TBVENDASPAG P SET P.CANCELADA = 'V'
    WHERE COALESCE(P.CANCELADA, 'N') NOT IN ('S', 'V')
      AND EXISTS (SELECT 1 FROM TBVENDAS V WHERE V.COD = P.VENDA AND (V.CANCELADA = 'S' OR V.DOC_TIPO = 'D'));

CREATE INDEX IX_TBENTRADAS_FORN_NUMERO ON TBENTRADAS COMPUTED BY (FORNECEDOR || TRIM(LEADING '0' FROM TRIM(DOCUMENTO)));
