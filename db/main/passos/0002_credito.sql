-- Credit: each line of a several-instalment receipt keeps the interest it printed, so that a
-- second copy prints the same figures. The credit routines (reversal marks, history, statement,
-- interest report) are recreated with the others.
ALTER TABLE TBRECIBOSDET ADD VALJUROS NUMERIC(18,3);
