-- Schema KALDO: session hand-over, access rights, error texts, server clock.

-- Hand-over rows that the host writes before DBSync ("*BDE*" + name).
CREATE TABLE IF NOT EXISTS kaldo.kaldo_session (
    name    TEXT,
    c_value TEXT,
    n_value NUMERIC
);

-- kaldo.permissao_empresa(code) = 1: the companies each user may see.
CREATE TABLE IF NOT EXISTS kaldo.permissao_empresa (
    usuario        TEXT    NOT NULL,
    codigo_empresa INTEGER NOT NULL,
    PRIMARY KEY (usuario, codigo_empresa)
);

-- kaldo.pkg_erro.mensagem_erro(raw): the first row whose fragment occurs in
-- the raw message gives the text to show; no row: the raw message itself.
-- A null mensagem is the function returning null (Oracle's empty text).
CREATE TABLE IF NOT EXISTS kaldo.mensagem_erro (
    fragmento TEXT NOT NULL,
    mensagem  TEXT,
    ordem     INTEGER DEFAULT 0
);

-- SYSDATE: this machine's local clock moved by the sum of ajuste_segundos,
-- so that a site (or a test) can run the server clock apart from the local one.
CREATE TABLE IF NOT EXISTS kaldo.relogio_servidor (
    ajuste_segundos INTEGER NOT NULL DEFAULT 0
);
