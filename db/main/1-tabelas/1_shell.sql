-- Shell: counters, users and the option rows every workstation reads.

CREATE GENERATOR GEN_TBCODIGOS2_ID;

CREATE TABLE TBCODIGOS2 (
    ID      INTEGER NOT NULL,
    TABELA  VARCHAR(20) NOT NULL,
    COD     INTEGER,
    CONSTRAINT PK_TBCODIGOS2 PRIMARY KEY (ID),
    CONSTRAINT UQ_TBCODIGOS2_TABELA UNIQUE (TABELA)
);

CREATE TABLE TBUSER (
    COD           CHAR(8) NOT NULL,
    NOME          VARCHAR(15),
    ACESSO        INTEGER,
    SENHA         VARCHAR(10),
    VALIDADE      DATE,
    ULTACESSO     DATE,
    EMPRESA       CHAR(8),
    LIMITE        CHAR(1) DEFAULT 'N',
    ERP           CHAR(1) DEFAULT 'S',
    ECF           CHAR(1) DEFAULT 'N',
    COMISSAO      CHAR(1) DEFAULT 'N',
    ADIANTAMENTO  CHAR(1) DEFAULT 'N',
    CONSTRAINT PK_TBUSER PRIMARY KEY (COD)
);

-- One row per cash box (workstation); Config.dat's CAIXA picks this workstation's row.
CREATE TABLE TBOPCOES (
    CAIXA                     VARCHAR(8) NOT NULL,
    LOJA                      VARCHAR(30),
    CAB1                      VARCHAR(48),
    CAB2                      VARCHAR(48),
    CAB3                      VARCHAR(48),
    CAB4                      VARCHAR(48),
    RDP1                      VARCHAR(48),
    RDP2                      VARCHAR(48),
    RDP3                      VARCHAR(48),
    RDP4                      VARCHAR(48),
    LEITORFIXO                CHAR(1) DEFAULT 'N',
    PORTALIETOR               VARCHAR(4) DEFAULT 'COM1',
    BALANCA                   CHAR(1) DEFAULT 'N',
    MODELO                    VARCHAR(10),
    PORTA                     VARCHAR(4),
    PESAR_AUTOMATICO          CHAR(1) DEFAULT 'N',
    SIMILTANEA                CHAR(1) DEFAULT 'N',
    FISCAL                    CHAR(1) DEFAULT 'N',
    MODELOFISCAL              VARCHAR(20),
    PORTAFISCAL               VARCHAR(4),
    IMPGRAFICA                CHAR(1) DEFAULT 'S',
    IMPRIMEVENDA              CHAR(1) DEFAULT 'N',
    LINHAS                    INTEGER DEFAULT 0,
    FLUTUANTE                 CHAR(1) DEFAULT 'N',
    FOLHA                     NUMERIC(18,2) DEFAULT 297,
    NAOFISCAL                 CHAR(1) DEFAULT 'N',
    MODO_CARACTER             CHAR(1) DEFAULT 'N',
    LOCAL_CARACTER            VARCHAR(30),
    PORTANAOFISCAL            VARCHAR(4) DEFAULT 'NAOX',
    ZEBRADO                   CHAR(1) DEFAULT 'S',
    LERORC_CONF_QTD           CHAR(1) DEFAULT 'N',
    CLIENTE_AVULSO_ORCAMENTO  CHAR(1) DEFAULT 'N',
    EXCUIR_ORCAMENTO          INTEGER DEFAULT 3,
    PADRAO_ORCAMENTO          CHAR(1) DEFAULT 'N',
    TRUCAR                    CHAR(1) DEFAULT 'N',
    ORCAMENTO                 CHAR(1) DEFAULT 'N',
    EXCLUIRITEN               CHAR(1) DEFAULT 'N',
    PERGUNTARECIBO            VARCHAR(10) DEFAULT 'N',
    MODELO_COD_BARRAS         INTEGER DEFAULT 1,
    PORTA_IMP_BARRAS          VARCHAR(40) DEFAULT 'LPT1',
    TEMPERATURA               INTEGER DEFAULT 10,
    COR_LISTAITENS            INTEGER,
    TIPOCREDIARIO             VARCHAR(15) DEFAULT 'PARCELAS',
    ATACADO                   CHAR(1) DEFAULT 'N',
    EMAIL_RECIBO              CHAR(1) DEFAULT 'N',
    SALVAR_RECIBO             CHAR(1) DEFAULT 'N',
    -- Kept for the till program; this program does not edit them.
    TM                        CHAR(1),
    RCARGA                    CHAR(1),
    CADCHEQUE                 CHAR(1),
    CX                        CHAR(1),
    CAMINHO                   VARCHAR(50),
    OFF                       CHAR(1),
    PERMITIR                  CHAR(1),
    PONTOSERVICO              CHAR(1),
    DESCRICAO                 VARCHAR(30),
    VERIFICAR_ESTOQUE         CHAR(1),
    ECF_PAPEL                 CHAR(1),
    SOLICITACAO               INTEGER,
    PAF                       CHAR(1) DEFAULT 'N',
    CONSTRAINT PK_TBOPCOES PRIMARY KEY (CAIXA)
);

-- The single row of general options; ID is its key.
CREATE GENERATOR GEN_TBOPCOESGERAIS_ID;

CREATE TABLE TBOPCOESGERAIS (
    ID                    INTEGER NOT NULL,
    DESCONTOMAXIMO        NUMERIC(18,2) DEFAULT 0,
    INDPT                 INTEGER DEFAULT 30,
    PERIODOPARCELA        INTEGER DEFAULT 30,
    VINCULADO             CHAR(1) DEFAULT 'N',
    COPIAS_VINCULADO      INTEGER DEFAULT 1,
    USADESCABREV          CHAR(1) DEFAULT 'N',
    RESMO                 CHAR(1) DEFAULT 'N',
    MSG_TROCO             CHAR(1) DEFAULT 'N',
    COMISSAO              CHAR(1) DEFAULT 'N',
    COMISSAOAVISTA        NUMERIC(18,2) DEFAULT 0,
    COMISSAOAPRAZO        NUMERIC(18,2) DEFAULT 0,
    JUROSDIARIO           NUMERIC(18,2) DEFAULT 0,
    DESLIGAR              CHAR(1) DEFAULT '1',
    MENSGAEM              VARCHAR(25),
    PATBIN                VARCHAR(80),
    PARCELAUNICA          CHAR(1) DEFAULT 'N',
    TIPOETIQUETA          CHAR(1) DEFAULT '1',
    ADIANTAMENTO          CHAR(1) DEFAULT 'N',
    PARCELAMENTO_CARNE    CHAR(1) DEFAULT 'N',
    EXTRATOCUPON          CHAR(1) DEFAULT 'N',
    ALTERAR_VAL_LIQUIDO   CHAR(1) DEFAULT 'N',
    USAR_COD_VENDA        CHAR(1) DEFAULT 'N',
    SENHA_DISP_JUROS      CHAR(1) DEFAULT 'N',
    JUROS_NA_COBRANCA     CHAR(1) DEFAULT 'N',
    VISUALIZARIMPRESAO    CHAR(1) DEFAULT 'S',
    PARCELAMENTO          CHAR(1) DEFAULT 'N',
    APELIDO_COMP_VENDA    CHAR(1) DEFAULT 'N',
    TIPO_ETQ              VARCHAR(10) DEFAULT 'ETQPPLA',
    DIASCOBRANCA          INTEGER DEFAULT 0,
    -- Windows colour integers (0x00BBGGRR): red, yellow, fuchsia, aqua.
    COR_ATRASADO          INTEGER DEFAULT 255,
    COR_ATRASADO_S        INTEGER DEFAULT 65535,
    COR_NEGATIVADO        INTEGER DEFAULT 16711935,
    COR_NEGATIVADO_S      INTEGER DEFAULT 16776960,
    SUGERIR_DESCONTO      CHAR(1) DEFAULT 'N',
    DESC_MAX_SUG          NUMERIC(18,2) DEFAULT 0,
    PADRAO_CIDADE         VARCHAR(50),
    PADRAO_UF             VARCHAR(2),
    PADRAO_CEP            VARCHAR(8),
    IBGECIDADE            VARCHAR(8),
    IBGEUF                VARCHAR(2),
    PADRAO_EE             INTEGER DEFAULT 1,
    REC_MAIL_SMTP         VARCHAR(80),
    REC_MAIL_PORTA        VARCHAR(4) DEFAULT '587',
    REC_MAIL_USER         VARCHAR(80),
    REC_MAIL_PASS         VARCHAR(80),
    REC_MAIL_SSL          CHAR(1) DEFAULT 'S',
    REC_MAIL_ASSUNTO      VARCHAR(80),
    REC_MAIL_MENSAGEM     BLOB SUB_TYPE 1,
    EMAIL_RECIBO          CHAR(1) DEFAULT 'N',
    SALVAR_RECIBO         CHAR(1) DEFAULT 'N',
    REC_PASTA_PATH        VARCHAR(100),
    REMETENTE             VARCHAR(80),
    CFOP_VENDA            VARCHAR(4) DEFAULT '5102',
    CSOSN_VENDA           VARCHAR(4) DEFAULT '0102',
    CST_PIS_VENDA         VARCHAR(2) DEFAULT '49',
    CST_COFINS_VENDA      VARCHAR(2) DEFAULT '49',
    FORCAR_CFOP           CHAR(1) DEFAULT 'N',
    CFOP_EEN              VARCHAR(4) DEFAULT '1102',
    CFOP_EFN              VARCHAR(4) DEFAULT '2102',
    CFOP_EEST             VARCHAR(4) DEFAULT '1403',
    CFOP_EFST             VARCHAR(4) DEFAULT '2403',
    PESQUISA_PADRAO       INTEGER DEFAULT 1,
    GRUPOPADRAO           VARCHAR(8),
    CAD_PROD_ANT          CHAR(1) DEFAULT 'N',
    PAF                   CHAR(1) DEFAULT 'N',
    USA_DV                CHAR(1) DEFAULT 'N',
    DESCONTO_RECEBIMENTP  CHAR(1) DEFAULT 'N',
    -- Kept for the till program; this program does not edit them.
    ESTOQUENEGATIVO       CHAR(1) DEFAULT 'S',
    AVISAESTOQUEN         CHAR(1) DEFAULT 'N',
    CARGA                 CHAR(1),
    USADIABASE            CHAR(1),
    FECHAMENTO            INTEGER,
    OFFLINE               CHAR(1),
    ULT_ATLZ              TIMESTAMP,
    ULT_PRODUTO           VARCHAR(8),
    ULT_ATLZ_CLI          TIMESTAMP,
    ULT_CLIENTE           VARCHAR(8),
    CONT_ESTOQUE          CHAR(1),
    ULT_ATLZ_BD           DATE,
    ULT_DAV               VARCHAR(10),
    ULT_PV                VARCHAR(10),
    ULT_PV_DET            INTEGER,
    ULT_ATLZ_PV           TIMESTAMP,
    ULT_CARGA_EST         TIMESTAMP,
    SOLICITA              INTEGER,
    VERSAO                VARCHAR(4),
    CONSTRAINT PK_TBOPCOESGERAIS PRIMARY KEY (ID)
);

-- Public code tables, loaded from the reference files when the database is created.
CREATE TABLE IBGE_UF_ESTADO (
    CODIGO_UF_IBGE  VARCHAR(2) NOT NULL,
    UF              VARCHAR(2),
    ESTADO          VARCHAR(30),
    CONSTRAINT PK_IBGE_UF_ESTADO PRIMARY KEY (CODIGO_UF_IBGE)
);

CREATE TABLE IBGE_MUNICIPIOS (
    COD_MUN_IBGE  VARCHAR(7) NOT NULL,
    MUNICIPIO     VARCHAR(60) COLLATE UNICODE_CI_AI, -- "SAO JOSE" finds "São José"
    COD_UF_IBGE   VARCHAR(2),
    CONSTRAINT PK_IBGE_MUNICIPIOS PRIMARY KEY (COD_MUN_IBGE)
);

-- ESTORNO: "S" sale (exit) codes, "E" entry codes.
CREATE TABLE CFOP (
    CFOP       VARCHAR(5) NOT NULL,
    DESCRICAO  VARCHAR(500),
    ESTORNO    CHAR(1),
    CONSTRAINT PK_CFOP PRIMARY KEY (CFOP)
);
CREATE INDEX IX_CFOP_ESTORNO ON CFOP (ESTORNO);

CREATE TABLE CST_PIS_COFINS (
    ID         VARCHAR(2) NOT NULL,
    DESCRICAO  VARCHAR(200),
    CONSTRAINT PK_CST_PIS_COFINS PRIMARY KEY (ID)
);

-- One row: the secret of this installation, drawn by the creation command. The supervisor
-- dialog's daily override code is derived from it (procedure PC_SENHA_DIA).
CREATE TABLE TBINSTALACAO (
    ID       INTEGER NOT NULL,
    SEGREDO  VARCHAR(64),
    CONSTRAINT PK_TBINSTALACAO PRIMARY KEY (ID)
);

-- Wrong supervisor passwords in a row, seen by every process on the database: one row per
-- workstation and one for the whole shop (ESTACAO '*'). No password is tested before LIBERADA_EM.
CREATE TABLE TBSENHAS_ERRADAS (
    ESTACAO      VARCHAR(80) NOT NULL,
    ERRADAS      INTEGER DEFAULT 0 NOT NULL,
    LIBERADA_EM  TIMESTAMP,
    CONSTRAINT PK_TBSENHAS_ERRADAS PRIMARY KEY (ESTACAO)
);

-- The database's version, shown by the about box: one row per upgrade step applied (ID = the
-- version it reached; VERSAO stays empty until the upgrade has created the routines again).
CREATE TABLE CONTROLE_VERSAO_PC (
    ID      INTEGER NOT NULL,
    VERSAO  VARCHAR(20),
    DATA    TIMESTAMP,
    CONSTRAINT PK_CONTROLE_VERSAO_PC PRIMARY KEY (ID)
);
