-- State of one database session, kept per connection in the temp schema:
-- the session's user (Oracle's USER) and current company (GET_EMPRESA /
-- SET_EMPRESA of KALDO.PKG_KALDO). Whoever opens a session fills it once.
CREATE TEMP TABLE IF NOT EXISTS kaldo_contexto (
    usuario        TEXT NOT NULL,
    codigo_empresa INTEGER
);
