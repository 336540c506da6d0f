-- SYSDATE: the local clock moved by the server's clock adjustment.
SELECT datetime('now', 'localtime',
                (select coalesce(sum(ajuste_segundos), 0) from kaldo.relogio_servidor) || ' seconds') "Data"
