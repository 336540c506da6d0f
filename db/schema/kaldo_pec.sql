-- Schema KALDO_PEC: cattle purchasing.

-- One row per company and day with the day's allowance figures.
CREATE TABLE IF NOT EXISTS kaldo_pec.alcada_compra_diaria (
    id_alcada_compra_diaria INTEGER PRIMARY KEY,
    codigo_empresa          INTEGER NOT NULL,
    data                    DATE    NOT NULL,
    caixa_previsto          REAL,
    valor_comprado          REAL,
    valor_faturado          REAL,
    caixa_disponivel        REAL
);
CREATE UNIQUE INDEX IF NOT EXISTS kaldo_pec.ux_alcada_empresa_data
    ON alcada_compra_diaria (codigo_empresa, data);

CREATE TABLE IF NOT EXISTS kaldo_pec.ordem_compra_gado (
    id_ordem_compra_gado     INTEGER PRIMARY KEY,
    codigo_empresa           INTEGER NOT NULL,
    id_entidade_proprietario INTEGER,
    situacao                 TEXT,          -- PE and CA: not to be paid
    valor_total              REAL,
    data_abate               DATE
);

-- Installments of a purchase order: a value, or a percentage of the total.
CREATE TABLE IF NOT EXISTS kaldo_pec.forma_pagamento_ordem_compra (
    id_forma_pagamento   INTEGER PRIMARY KEY,
    id_ordem_compra_gado INTEGER NOT NULL,
    data                 DATE,
    valor_parcela        REAL,
    porcentagem          REAL
);
-- Covers the analytic statement's reads of a day's installments.
CREATE INDEX IF NOT EXISTS kaldo_pec.ix_forma_pagamento_dia
    ON forma_pagamento_ordem_compra (data, id_ordem_compra_gado, valor_parcela, porcentagem);
CREATE INDEX IF NOT EXISTS kaldo_pec.ix_forma_pagamento_ordem
    ON forma_pagamento_ordem_compra (id_ordem_compra_gado);

CREATE TABLE IF NOT EXISTS kaldo_pec.acerto (
    id_acerto            INTEGER PRIMARY KEY,
    id_ordem_compra_gado INTEGER NOT NULL,
    encerrado            INTEGER DEFAULT 0   -- 1: settlement closed
);
CREATE INDEX IF NOT EXISTS kaldo_pec.ix_acerto_ordem
    ON acerto (id_ordem_compra_gado, encerrado);

CREATE TABLE IF NOT EXISTS kaldo_pec.acerto_forma_pagamento (
    id_acerto_forma_pagamento INTEGER PRIMARY KEY,
    id_acerto                 INTEGER NOT NULL,
    sequencial_titulo_pagar   INTEGER,
    situacao_pagamento        TEXT,          -- C: paid through a payable title
    data                      DATE
);
CREATE INDEX IF NOT EXISTS kaldo_pec.ix_acerto_fp_titulo_situacao
    ON acerto_forma_pagamento (sequencial_titulo_pagar, situacao_pagamento, id_acerto);
CREATE INDEX IF NOT EXISTS kaldo_pec.ix_acerto_fp_acerto
    ON acerto_forma_pagamento (id_acerto);
