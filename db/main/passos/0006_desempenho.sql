-- An NF-e already entered is found by its supplier and number through an index, however many
-- entries the supplier has.

CREATE INDEX IX_TBENTRADAS_FORN_NUMERO ON TBENTRADAS COMPUTED BY (FORNECEDOR || TRIM(LEADING '0' FROM TRIM(DOCUMENTO)));
