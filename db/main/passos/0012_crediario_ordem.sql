-- A customer's open instalments come out of the credit procedure in due-date order off an index
-- of their own, instead of being sorted by every reader.

CREATE INDEX IX_TBCREDIARIO_CLIENTE_VENC ON TBCREDIARIO (CLIENTE, PAGO, VENCIMENTO, COD);
