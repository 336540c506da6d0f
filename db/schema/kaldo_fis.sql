-- Schema KALDO_FIS: companies and accounting inconsistencies.

CREATE TABLE IF NOT EXISTS kaldo_fis.empresa (
    codigo_empresa INTEGER PRIMARY KEY,
    razao_social   TEXT,
    logotipo       BLOB          -- an image file (PNG, BMP, JPEG); may be null
);

-- Recorded inconsistencies, listed by the inconsistencies window.
CREATE TABLE IF NOT EXISTS kaldo_fis.inconsistencia_contabilizacao (
    codigo_empresa INTEGER,
    data           DATE,
    chave          TEXT,
    especie        TEXT,
    documento      TEXT,
    descricao_erro TEXT
);

-- Pending inconsistencies of the accounting integration:
-- pkg_inconsistencia_contabil.grava_inconsistencia moves them into the table
-- above, zera_inconsistencia clears them.
CREATE TABLE IF NOT EXISTS kaldo_fis.inconsistencia_pendente (
    codigo_empresa INTEGER,
    data           DATE,
    chave          TEXT,
    especie        TEXT,
    documento      TEXT,
    descricao_erro TEXT
);
