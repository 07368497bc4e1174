-- The change handed back that a payment line gives out of the money it holds, kept by the database
-- for every reader (filled in the next step).

ALTER TABLE TBVENDASPAG ADD TROCO NUMERIC(18,2);
