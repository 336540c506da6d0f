-- Schema KALDO_VEN: entities (cattle owners among them).
CREATE TABLE IF NOT EXISTS kaldo_ven.entidade (
    id_entidade INTEGER PRIMARY KEY,
    nome        TEXT COLLATE PT_BR   -- sorted as Oracle sorts names (OracleRules.h)
);
