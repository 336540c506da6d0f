-- Schema KALDO_FIN: payable titles. kaldo_fin.pkg_titulo_pagar.valor_aberto
-- is rendered as the stored column valor_aberto (null counts as 0).
CREATE TABLE IF NOT EXISTS kaldo_fin.titulo_pagar (
    sequencial_titulo_pagar INTEGER PRIMARY KEY,
    data_vencimento         DATE,
    valor_aberto            REAL
);
CREATE INDEX IF NOT EXISTS kaldo_fin.ix_titulo_vencimento_aberto
    ON titulo_pagar (data_vencimento, valor_aberto);
