-- Schema KALDO_FIS: companies and accounting inconsistencies.

CREATE TABLE IF NOT EXISTS kaldo_fis.empresa (
    codigo_empresa INTEGER PRIMARY KEY,
    razao_social   TEXT COLLATE PT_BR,   -- sorted as Oracle sorts names (OracleRules.h)
    logotipo       BLOB          -- an image file (PNG, BMP, JPEG); may be null
);

-- Recorded inconsistencies, listed by the inconsistencies window.
CREATE TABLE IF NOT EXISTS kaldo_fis.inconsistencia_contabilizacao (
    codigo_empresa INTEGER,
    data           DATE,
    chave          TEXT COLLATE PT_BR,
    especie        TEXT COLLATE PT_BR,
    documento      TEXT COLLATE PT_BR,
    descricao_erro TEXT COLLATE PT_BR
);

-- Pending inconsistencies of the accounting integration:
-- pkg_inconsistencia_contabil.grava_inconsistencia moves them into the table
-- above, zera_inconsistencia clears them.
CREATE TABLE IF NOT EXISTS kaldo_fis.inconsistencia_pendente (
    codigo_empresa INTEGER,
    data           DATE,
    chave          TEXT COLLATE PT_BR,
    especie        TEXT COLLATE PT_BR,
    documento      TEXT COLLATE PT_BR,
    descricao_erro TEXT COLLATE PT_BR
);
