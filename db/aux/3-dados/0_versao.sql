-- Version 1: the auxiliary database as the first installations got it.
INSERT INTO CONTROLE_VERSAO_PC (ID, VERSAO, DATA) VALUES (1, '1.0', CURRENT_TIMESTAMP);
